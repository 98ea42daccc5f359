// The small fixed design of the fuzz targets that read activity: an input pad, a bidirectional
// pad, and logic on two levels of hierarchy (top|u1|c, top|u1|sub|q, top|u2|c), with top|u1 an
// entity that input files may be applied to, compiled for the reference device family. Seeds name
// these signals.
#pragma once

#include <vector>

#include "testsupport/hb_design.h"

struct FUZZ_DESIGN {
    FUZZ_DESIGN()
        : in(d.add_io("in", HB_IO_INPUT)), bp(d.add_io("bp", HB_IO_BIDIR)),
          c1(d.add_lcell("u1|c")), q(d.add_ff("u1|sub|q")), c2(d.add_lcell("u2|c")) {
        d.connect(in.combout, c1.in[0]);
        d.connect(c1.out, q.d);
        d.connect(q.q, c2.in[0]);
        d.connect(c2.out, bp.datain);
        d.connect(bp.combout, c1.in[1]);
        d.name("u1")->hb_set_macrofunction(true);
        d.add_device();
    }
    FUZZ_DESIGN(const FUZZ_DESIGN&) = delete;
    FUZZ_DESIGN& operator=(const FUZZ_DESIGN&) = delete;

    // Every output terminal of the design.
    std::vector<const CDB_ATOM_OTERM*> oterms() const {
        return {in.padio, in.combout, bp.padio, bp.combout, c1.out, q.q, c2.out};
    }

    HB_DESIGN d;  // the design, rooted at "top"
    HB_IO in;     // input pad
    HB_IO bp;     // bidirectional pad, driven by u2|c
    HB_LCELL c1;  // top|u1|c
    HB_FF q;      // top|u1|sub|q
    HB_LCELL c2;  // top|u2|c
};
