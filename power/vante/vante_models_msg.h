// The message catalogue of vante_models (identifiers 222000 to 222019): one factory per message,
// the library's own posting helper and debug trace. The VCD reader and its parser event handlers
// post 222000 to 222012, the clock-domain calculator 222013 to 222019. Every placeholder takes a
// text, so callers turn line numbers and times into text first. Factories return a new message
// that the caller owns (the host's null message for a suppressed warning or info), null only when
// the allocation fails. Sources of vante_models include this header, not the catalogue of
// vante_activity: the two helpers below are this library's own copies and stay inside it.
#pragma once

#include <cstddef>

#include "hostlib_reports/msg.h"
#include "power/vante/vante_export.h"
#include "power/vante/vante_msg_common.h"

// First identifier and number of messages of the catalogue.
constexpr unsigned VANTE_MODELS_MSG_FIRST_ID = 222000;
constexpr size_t VANTE_MODELS_MSG_COUNT = 20;

// The catalogue in identifier order (VANTE_MODELS_MSG_COUNT rows); static data, never null.
VANTE_MODELS_API const VANTE_MSG_CATALOG_ENTRY* vante_models_msg_catalog();

// Sets the report (callers pass null), posts the message and deletes it through its virtual
// destructor. Returns what posting returned; a null pointer posts nothing and gives false.
// Not exported: it behaves exactly as the helper of vante_activity.
bool post_and_delete_message(MSG_POST* message, MSG_REPORT* report);

// A printf-style debug line at level 2 under the module tag "VANTE". The format is always a
// constant of the library; file names and design names go in as "%s" arguments. Not exported.
void vante_debug_print(const char* format, ...) __attribute__((format(printf, 1, 2)));

// 222000 info: conversion of a VCD file to a TBL file begins.
VANTE_MODELS_API MSG_POST* vante_msg_starting_vcd_to_tbl_conversion(const char* vcd_file_name,
                                                                    const char* tbl_file_name);
// 222001 info: conversion of a VCD file to a TBL file ended.
VANTE_MODELS_API MSG_POST* vante_msg_finished_vcd_to_tbl_conversion(const char* vcd_file_name,
                                                                    const char* tbl_file_name);
// 222002 info: the activity scan of a VCD file over a time window begins.
VANTE_MODELS_API MSG_POST* vante_msg_starting_vcd_stats_collection(const char* vcd_file_name,
                                                                   const char* start_time_text,
                                                                   const char* end_time_text);
// 222003 info: the activity scan of a VCD file over a time window ended.
VANTE_MODELS_API MSG_POST* vante_msg_finished_vcd_stats_collection(const char* vcd_file_name,
                                                                   const char* start_time_text,
                                                                   const char* end_time_text);
// 222004 error: a start time after the end time.
VANTE_MODELS_API MSG_POST* vante_msg_invalid_start_end_timestamp();
// 222005 error: a VCD file does not exist.
VANTE_MODELS_API MSG_POST* vante_msg_file_not_found(const char* vcd_file_name);
// 222006 warning: a VCD file does not exist and the run goes on without it.
VANTE_MODELS_API MSG_POST* vante_msg_file_not_found_warning(const char* vcd_file_name);
// 222007 error: a parse error near a line.
VANTE_MODELS_API MSG_POST* vante_msg_general_error(const char* vcd_file_name,
                                                   const char* line_text);
// 222008 error: an invalid upscope command on a line.
VANTE_MODELS_API MSG_POST* vante_msg_invalid_upscope_command(const char* vcd_file_name,
                                                             const char* line_text);
// 222009 error: an extended-VCD command in a VCD file.
VANTE_MODELS_API MSG_POST* vante_msg_vcd_to_evcd_consistency_error(const char* vcd_file_name,
                                                                   const char* line_text);
// 222010 error: a VCD command in an extended-VCD file.
VANTE_MODELS_API MSG_POST* vante_msg_evcd_to_vcd_consistency_error(const char* vcd_file_name,
                                                                   const char* line_text);
// 222011 error: a VCD file that cannot be parsed.
VANTE_MODELS_API MSG_POST* vante_msg_failed_file_parsing(const char* vcd_file_name);
// 222012 error: time stamps out of order on a line.
VANTE_MODELS_API MSG_POST* vante_msg_non_positive_elapsed_time(const char* line_text);
// 222013 warning: nodes without any clock domain.
VANTE_MODELS_API MSG_POST* vante_msg_no_clk_domains_found();
// 222014 warning: the fastest clock was used for nodes in several clock domains.
VANTE_MODELS_API MSG_POST* vante_msg_multiple_clk_domains_found_max_freq();
// 222015 warning: the fastest clock was used for one node.
VANTE_MODELS_API MSG_POST*
vante_msg_multiple_oterm_clk_domains_found_max_freq(const char* node_name);
// 222016 warning: the slowest clock was used for nodes in several clock domains.
VANTE_MODELS_API MSG_POST* vante_msg_multiple_clk_domains_found_min_freq();
// 222017 warning: the slowest clock was used for one node.
VANTE_MODELS_API MSG_POST*
vante_msg_multiple_oterm_clk_domains_found_min_freq(const char* node_name);
// 222018 warning: nodes without a unique clock domain.
VANTE_MODELS_API MSG_POST* vante_msg_multiple_clk_domains_found_no_freq();
// 222019 warning: nodes without a unique register clock domain.
VANTE_MODELS_API MSG_POST* vante_msg_multiple_reg_clk_domains_found_no_freq();
