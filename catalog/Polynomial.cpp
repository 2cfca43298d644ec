#include "catalog/Polynomial.h"
