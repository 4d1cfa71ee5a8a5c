#include "word_list.h"
