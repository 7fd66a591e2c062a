/*
 * Answers whether a notification area exists, from the system unless a TrayAvailabilityOverride
 * currently sets the answer, which its destructor removes again.
 */
#include "app/TrayAvailability.h"

#include <QSystemTrayIcon>

#include <optional>

namespace {

std::optional<bool> availabilityOverride;

} // namespace

bool IsTrayAvailable()
{
    return availabilityOverride.value_or(QSystemTrayIcon::isSystemTrayAvailable());
}

TrayAvailabilityOverride::TrayAvailabilityOverride(bool available)
{
    availabilityOverride = available;
}

TrayAvailabilityOverride::~TrayAvailabilityOverride()
{
    availabilityOverride.reset();
}
