// Visibility of the two libraries' exported interfaces. Both libraries build with hidden
// visibility; only what is marked here is exported.
#pragma once

#define VANTE_ACTIVITY_API __attribute__((visibility("default")))
#define VANTE_MODELS_API __attribute__((visibility("default")))
