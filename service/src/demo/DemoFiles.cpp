/*
 * Builds the contents of three demo documents in memory and returns them as strings. The notes and
 * the CSV are fixed text; the PDF is assembled object by object so that its offset table matches
 * the bytes.
 */
#include "demo/DemoFiles.h"

#include <cstdio>
#include <vector>

std::string DemoFiles::meetingNotes() {
    return "Weekly sync\n"
           "===========\n\n"
           "- Release 2.4: freeze on Thursday, translations pending (es)\n"
           "- Onboarding: split step two, new draft by Wednesday\n"
           "- Support: three tickets about CSV export, added to the roadmap\n\n"
           "Next sync: Monday 10:00\n";
}

std::string DemoFiles::budgetCsv() {
    return "item,quarter,amount\n"
           "Conference tickets,Q2,2400\n"
           "Design tools,Q2,960\n"
           "Team offsite,Q3,5800\n"
           "Hardware,Q3,3100\n";
}

std::string DemoFiles::roadmapPdf() {
    // A one-page PDF with a single line of text, offsets computed so that readers need no repair.
    const std::string stream = "BT /F1 24 Tf 72 720 Td (Roadmap: onboarding, CSV export, offline mode) Tj ET";
    // The loop below numbers the objects from 1 in this order, and references such as "3 0 R" rely
    // on it: moving an entry breaks them.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one dictionary, split over two lines
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
        " /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it points at its "N 0 obj" line. The first is 9,
        // the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Five objects plus the free entry 0 give a count of 6.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char line[32];
        // A PDF cross-reference entry is exactly 20 bytes, so the space before the line break is
        // needed.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
