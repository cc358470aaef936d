#pragma once

#include <string>

// Small documents for the file messages of the demo.
class DemoFiles {
public:
    static std::string meetingNotes();
    static std::string budgetCsv();
    static std::string roadmapPdf();
};
