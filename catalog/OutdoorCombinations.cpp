#include "catalog/OutdoorCombinations.h"
