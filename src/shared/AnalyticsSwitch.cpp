/*
 * Defines the analytics switch, off until the settings turn it on.
 */
#include "shared/AnalyticsSwitch.h"

bool gAnalyticsEnabled = false;

bool isAnalyticsEnabled()
{
    return gAnalyticsEnabled;
}
