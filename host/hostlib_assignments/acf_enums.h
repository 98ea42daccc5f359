// Enumerations of the project assignments: assignment variables and section types. The host's
// enumerations are open sets of numbers; callers use them by number (a cast from the number), so
// only the bounds are named here. Which variables the assignment manager knows, with their value
// kind and scope, is listed in acf.h.
#pragma once

// An assignment variable, by number. Valid numbers lie in 1 .. ACF_VARIABLE_TYPE_MAX - 1.
enum ACF_VARIABLE_TYPE_ENUM : int {
    ACF_VARIABLE_TYPE_INVALID = 0, // no variable
    ACF_VARIABLE_TYPE_MAX = 2000   // first number past the valid ones
};

// A section type of the project, by number. Valid numbers lie in 1 .. MAX - 1; 14 holds the
// power input-file sections.
enum ACF_CATEGORY_SECTION_TYPE_ENUM : int {
    ACF_CATEGORY_SECTION_TYPE_INVALID = 0, // no section type
    ACF_CATEGORY_SECTION_TYPE_MAX = 32     // first number past the valid ones
};
