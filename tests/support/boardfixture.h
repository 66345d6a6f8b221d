#pragma once

// The board fixtures live in fixtures/, shared by the tests and the benchmarks. This forward is
// for the turn benchmarks, which still take their headers from tests/support.
#include "../../fixtures/boardfixture.h"
