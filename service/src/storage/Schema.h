#pragma once

// The tables of the service; created when missing, so opening an existing file keeps its data.
class Schema {
public:
    static const char *definition();
};
