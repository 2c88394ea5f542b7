#include "startup/system_info.h"
