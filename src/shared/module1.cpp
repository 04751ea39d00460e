#include "shared/module1.h"
