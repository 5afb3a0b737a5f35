#pragma once

// The grid's ranges are the core's.
#include "core/worksheet/cell_range.h"
