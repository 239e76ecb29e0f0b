#include "sim_version.h"
