#include "shell/fixed_names.h"
