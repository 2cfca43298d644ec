#include "catalog/Glycol.h"
