// The makers of the test family, each in a unit of its own like the game's.
#include "support/MakerTestFamily.h"

namespace
{
class CTMadeOneMaker : public CClassMaker<CTestMade, CTMadeOne>
{
public:
    CTMadeOneMaker() : CClassMaker<CTestMade, CTMadeOne>("CTMadeOne") {}
};

CTMadeOneMaker g_TMadeOneMaker;
} // namespace
