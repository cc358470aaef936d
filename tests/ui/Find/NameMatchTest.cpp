#include "NameMatch.h"

#include <gtest/gtest.h>

namespace {
struct MatchCase {
    const char *name;
    const char *query;
    bool matches;
};

class NameMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(NameMatchTest, findsTheLettersAnywhereIgnoringCaseAndAccents) {
    const MatchCase &example = GetParam();
    EXPECT_EQ(NameMatch::matches(QString::fromUtf8(example.name), QString::fromUtf8(example.query)),
              example.matches)
        << example.name << " / " << example.query;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NameMatchTest,
    testing::Values(
        // Case: either side may be upper or lower case.
        MatchCase{"Product Team", "prod", true}, MatchCase{"Product Team", "PROD", true},
        MatchCase{"product team", "Team", true},
        // Anywhere: the start, the middle of a word, across the space.
        MatchCase{"Product Team", "duct", true}, MatchCase{"Product Team", "t t", true},
        MatchCase{"Product Team", "eam", true},
        // Accents: on the name, on the query, on both, and a precomposed against a decomposed letter.
        MatchCase{"Zoë Martin", "zoe", true}, MatchCase{"Zoe Martin", "zoë", true},
        MatchCase{"ZOË", "zoë", true}, MatchCase{"Zoe\xcc\x88", "zoë", true},
        MatchCase{"Ångström", "angstrom", true}, MatchCase{"Çelik", "cel", true},
        // Letters read as accented that Unicode does not decompose.
        MatchCase{"Łukasz", "lukasz", true}, MatchCase{"Søren", "soren", true},
        MatchCase{"Straße", "strasse", true}, MatchCase{"STRASSE", "straße", true},
        // Other scripts, case folding beyond ASCII.
        MatchCase{"Ευτυχία", "ΕΥΤΥΧΙΑ", true}, MatchCase{"Ευτυχία", "ευτυχα", false},
        // Not found: missing letters, letters out of order, a longer query.
        MatchCase{"Product Team", "prot", false}, MatchCase{"Product Team", "team product", false},
        MatchCase{"Zoë", "zoey", false},
        // An empty or blank query lists everything; spaces around the query do not count.
        MatchCase{"Product Team", "", true}, MatchCase{"Product Team", "   ", true},
        MatchCase{"Product Team", " prod ", true}, MatchCase{"", "a", false}));
} // namespace
