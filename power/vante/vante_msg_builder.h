// Private to the catalogue sources of both libraries: builds one catalogued message from its table
// row. Errors are always built in full; a warning or an info that the host's message index
// suppresses is built as the host's null message, which has no text and posts nothing. The
// arguments are handed to fill_args as placeholder arguments only; no text is ever a format.
#pragma once

#include "hostlib_reports/msg.h"
#include "power/vante/vante_msg_common.h"

namespace {

// Builds the message of a row with its placeholder arguments; module and tag are those of the
// catalogue's library and source file. Returns a new message that the caller owns, or null when
// the allocation fails.
template <class... ARGS>
MSG_POST* l_build_catalogued_message(const VANTE_MSG_CATALOG_ENTRY& entry, const char* module,
                                     const char* tag, ARGS... args) {
    MSG_POST* message = nullptr;
    if (entry.m_kind == MSG_POST_TYPE_ERROR) {
        message = new (module, tag) MSG_E(nullptr);
    } else {
        const MSG_INDEX* index = MSG_INDEX::get_default_index();
        bool suppressed = index != nullptr && index->is_suppressed(entry.m_id);
        if (suppressed) {
            if (entry.m_kind == MSG_POST_TYPE_WARNING)
                return new (module, tag) MSG_W_NULL();
            return new (module, tag) MSG_I_NULL();
        }
        if (entry.m_kind == MSG_POST_TYPE_WARNING)
            message = new (module, tag) MSG_W(nullptr);
        else
            message = new (module, tag) MSG_I(nullptr);
    }
    if (message == nullptr)
        return nullptr;
    message->fill_args(entry.m_stored_text, args...);
    message->set_id(entry.m_id);
    return message;
}

// True when a table lists consecutive identifiers from first_id, each stored text ends in "/" and
// the row's identifier name, and each name starts with the letter of the row's kind. Used in
// static_assert so that a mistyped row does not build.
template <size_t N>
constexpr bool l_catalogue_is_well_formed(const VANTE_MSG_CATALOG_ENTRY (&table)[N],
                                          unsigned first_id) {
    for (size_t i = 0; i < N; ++i) {
        const VANTE_MSG_CATALOG_ENTRY& entry = table[i];
        if (entry.m_id != first_id + i)
            return false;
        char letter = entry.m_kind == MSG_POST_TYPE_ERROR     ? 'E'
                      : entry.m_kind == MSG_POST_TYPE_WARNING ? 'W'
                                                              : 'I';
        if (entry.m_name[0] != letter)
            return false;
        size_t text_length = 0;
        while (entry.m_stored_text[text_length] != '\0')
            ++text_length;
        size_t name_length = 0;
        while (entry.m_name[name_length] != '\0')
            ++name_length;
        if (text_length < name_length + 1)
            return false;
        size_t start = text_length - name_length;
        if (entry.m_stored_text[start - 1] != '/')
            return false;
        for (size_t k = 0; k < name_length; ++k)
            if (entry.m_stored_text[start + k] != entry.m_name[k])
                return false;
    }
    return true;
}

} // namespace
