#pragma once

#include <vector>

class SqliteConnection;

// The ordered steps of a file's schema: step N brings version N to N + 1, so a file of any past
// version is brought up to date by the steps it has not had. The version is the file's user_version.
using SchemaSteps = std::vector<const char *>;

enum class SchemaState {
    current, // up to date (possibly after running steps)
    newer,   // written by a later version of the program: left as it is
};

// Runs the missing steps, each in one transaction with its version number, so a step that fails
// leaves the file at the version before it. Throws SqliteError when a step fails.
SchemaState migrate(SqliteConnection &connection, const SchemaSteps &steps);

// The version the steps lead to.
inline int latestVersion(const SchemaSteps &steps) {
    return int(steps.size());
}
