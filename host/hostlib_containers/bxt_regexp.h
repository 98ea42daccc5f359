// BXT_REGEXP: a compiled regular expression (ECMAScript syntax) and a search for its first match.
// An invalid pattern is a host internal error.
#pragma once

#include "hostlib_common/host_export.h"

class HOST_API BXT_REGEXP {
public:
    explicit BXT_REGEXP(const char* pattern);
    ~BXT_REGEXP();
    BXT_REGEXP(const BXT_REGEXP&) = delete;
    BXT_REGEXP& operator=(const BXT_REGEXP&) = delete;

    // Searches text for the first match. True when found, with *match_start (if not null) set to
    // the match's byte offset; false when there is none (or text is null), *match_start = -1.
    bool search(const char* text, int* match_start) const;

private:
    struct BODY;
    BODY* m_body; // the compiled expression (owned)
};
