#pragma once
// Whether the desktop has a notification area to hide the window in, with an override for tests.

bool IsTrayAvailable();

// Overrides whether a notification area is present while it exists.
class TrayAvailabilityOverride {
public:
    explicit TrayAvailabilityOverride(bool available);
    ~TrayAvailabilityOverride();
    TrayAvailabilityOverride(const TrayAvailabilityOverride &) = delete;
    TrayAvailabilityOverride &operator=(const TrayAvailabilityOverride &) = delete;
};
