#include "catalog/BranchKit.h"
