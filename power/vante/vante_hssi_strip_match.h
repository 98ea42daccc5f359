// The populated-flag match of the transceiver families' strip stage (never installed). A strip is
// populated when anything below it is: unlike the general upward match, children that disagree
// do not break an invariant here (a block may be placed but marked unpopulated by its reader),
// they make the parent populated.
#pragma once

#include "power/vante/vante_hssi_element.h"

// BOOL 1 of the element, or else of its subtree: a valid flag answers itself; otherwise the
// element takes true when any child answers true, false when the children that answer all answer
// false, and stays invalid when none answers. Returns 0 for no answer, 1 for false, 2 for true.
inline int vante_hssi_match_populated_upwards(VANTE_HSSI_ELEMENT* element) {
    if (element->is_valid_bool_enum(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED))
        return element->get_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED) ? 2 : 1;
    int answer = 0;
    for (VANTE_HSSI_ELEMENT* child : element->get_child_elements()) {
        const int child_answer = vante_hssi_match_populated_upwards(child);
        if (child_answer > answer)
            answer = child_answer;
    }
    if (answer != 0)
        element->set_bool_data(DEV_POWER_HSSI_BOOL_ELEMENT_POPULATED, answer == 2);
    return answer;
}
