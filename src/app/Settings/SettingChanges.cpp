/*
 * Holds the single process-wide object whose signal announces changed settings, created on first
 * use.
 */
#include "SettingChanges.h"

SettingChanges &SettingChanges::instance() {
    static SettingChanges changes;
    return changes;
}
