// The Tolvan V transceiver PCS core-clock legality utility of the stand-in: serializer and buffer
// links and RTC assignments are declared by tests and answered from tables that a host reset
// clears.
#include "hostlib_atomutil/cut.h"
#include "hostlib_common/host_reset.h"

#include <map>

namespace {

// The maps form a chain: a TX PCS atom leads to its serializer, that to its buffer, and the buffer
// to its RTC mark. Atoms serve only as pointer keys here and are not dereferenced or owned.
struct TOLVANV_LEGALITY_STATE {
    std::map<const CDB_ATOM_NODE*, CDB_ATOM_NODE*> tx_ser_of_tx_pcs; // TX PCS -> serializer
    std::map<const CDB_ATOM_NODE*, CDB_ATOM_NODE*> tx_buf_of_tx_ser; // serializer -> buffer
    std::map<const CDB_ATOM_NODE*, bool> rtc;                        // buffer -> RTC assignment
};

// Built on first use, so the setters and the reset hook do not depend on the order in which files
// initialise their statics.
TOLVANV_LEGALITY_STATE& l_state() {
    static TOLVANV_LEGALITY_STATE* s_state = new TOLVANV_LEGALITY_STATE();
    return *s_state;
}

void l_reset() {
    // Clears all three tables together, so no link outlives the atoms of an earlier test through a
    // reset.
    l_state() = TOLVANV_LEGALITY_STATE();
}

struct RESET_REGISTRATION {
    RESET_REGISTRATION() { hb_register_reset_hook(&l_reset); }
};
const RESET_REGISTRATION s_reset_registration;

// Uses find and not operator[], so asking about an undeclared atom adds no entry. A null key is
// simply looked up like any other pointer.
CDB_ATOM_NODE* l_find(const std::map<const CDB_ATOM_NODE*, CDB_ATOM_NODE*>& links,
                      const CDB_ATOM_NODE* key) {
    auto at = links.find(key);
    return at == links.end() ? nullptr : at->second;
}

} // namespace

CDB_ATOM_NODE* CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::get_tx_ser_via_tx_pcs(CDB_ATOM_NODE* tx_pcs) {
    return l_find(l_state().tx_ser_of_tx_pcs, tx_pcs);
}

CDB_ATOM_NODE* CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::get_tx_buf_via_tx_ser(CDB_ATOM_NODE* tx_ser) {
    return l_find(l_state().tx_buf_of_tx_ser, tx_ser);
}

bool CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::check_rtc_assignment(CDB_ATOM_NODE* tx_buf) {
    auto at = l_state().rtc.find(tx_buf);
    // An atom marked false reads the same as one that was not declared.
    return at != l_state().rtc.end() && at->second;
}

void CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::hb_set_tx_ser_of_tx_pcs(const CDB_ATOM_NODE* tx_pcs,
                                                                    CDB_ATOM_NODE* tx_ser) {
    // Declaring the same atom again replaces its earlier link.
    l_state().tx_ser_of_tx_pcs[tx_pcs] = tx_ser;
}

void CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::hb_set_tx_buf_of_tx_ser(const CDB_ATOM_NODE* tx_ser,
                                                                    CDB_ATOM_NODE* tx_buf) {
    l_state().tx_buf_of_tx_ser[tx_ser] = tx_buf;
}

void CUT_TOLVANV_HSSI_PCS_CORECLK_LEGALITY::hb_set_rtc_assignment(const CDB_ATOM_NODE* tx_buf,
                                                                  bool assigned) {
    l_state().rtc[tx_buf] = assigned;
}
