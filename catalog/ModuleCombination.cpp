#include "catalog/ModuleCombination.h"
