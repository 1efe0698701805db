/*
 * Gives the shell its table of module functions: the copy stored by appSetServices is used until
 * appResetServices drops it.
 */
#include "engine/app/app_services.h"

#include <optional>

#include "engine/app/app_services_testing.h"

namespace {

std::optional<AppServices> g_replacement;  // a test's table

}  // namespace

const AppServices& appServices() { return g_replacement ? *g_replacement : appModuleServices(); }

void appSetServices(const AppServices& services) { g_replacement = services; }

void appResetServices() { g_replacement.reset(); }
