#pragma once
// The services table's test hooks: tests replace the table to watch the calls and to give the
// window a game view without a graphics device. Only tests include this header.

#include "engine/app/app_services.h"

// Replaces the table; appResetServices goes back to the modules' own functions.
void appSetServices(const AppServices& services);
void appResetServices();
