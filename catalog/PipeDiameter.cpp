#include "catalog/PipeDiameter.h"
