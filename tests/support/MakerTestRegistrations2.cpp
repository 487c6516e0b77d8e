/*
 * Defines CTMadeTwo's maker, a static object built under the name "CTMadeTwo".
 */
#include "support/MakerTestFamily.h"

namespace
{
class CTMadeTwoMaker : public CClassMaker<CTestMade, CTMadeTwo>
{
public:
    CTMadeTwoMaker() : CClassMaker<CTestMade, CTMadeTwo>("CTMadeTwo") {}
};

CTMadeTwoMaker g_TMadeTwoMaker;
} // namespace
