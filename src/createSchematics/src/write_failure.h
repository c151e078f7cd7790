#pragma once
// A file that could not be written, and why: the writers share the common type.
#include "korvelin/file_set.h"
