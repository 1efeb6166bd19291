// Linked into every test program: a test whose name carries the cut-text marker fails when it
// ends without having checked cut texts, since the larger-text run would then prove nothing.
#include "support/MarqueLisible.h"

#include <gtest/gtest.h>

namespace {

bool g_TextesCoupesVerifies = false;

class CRegleMarqueLisible : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { g_TextesCoupesVerifies = false; }
    // Called before the result printer's, so the failure counts for the test.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (PorteMarqueLisible(test.name()) && !g_TextesCoupesVerifies && !test.result()->Skipped())
            ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " ends with \"" << kMarqueLisible
                          << "\" but checks no cut text (CHarnaisFenetre::TextesCoupes)";
    }
};

const bool g_RegleMarqueLisibleInstallee = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CRegleMarqueLisible);
    return true;
}();

}  // namespace

void NoterTextesCoupesVerifies() { g_TextesCoupesVerifies = true; }
