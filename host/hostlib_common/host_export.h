// Visibility of the host stand-in's interface. Everything in vante_host is hidden unless marked
// HOST_API; the two system libraries and the test programs link against what is marked.
#pragma once

#define HOST_API __attribute__((visibility("default")))

typedef unsigned short u16;
typedef unsigned int u32;
typedef unsigned long long u64;
