/*
 * Registers the marker type with no fields and no methods.
 */
#include "game/services/check_aoa.h"

TRAPLINE_REGISTER(CheckAOA) {}
