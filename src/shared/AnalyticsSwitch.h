#pragma once

/** Whether usage analytics may be sent; every analytics event is logged only while it is true.
    Set from the settings when a user is loaded. Message thread only. */
extern bool gAnalyticsEnabled;
bool isAnalyticsEnabled();
