#pragma once
// A second header named clock.h: an include of "clock.h" could be either.
