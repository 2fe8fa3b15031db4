#pragma once

#include "gui/ShellDialogs.h"

/*  What a feature that needs the web service says when none is set up (the
    web-site root is still the placeholder): one plain notice that names the
    feature and that no service is set up, so the user learns at once that
    trying again cannot help, and nothing is sent to or opened at the
    placeholder address. Message thread.
*/
enum class WebServiceFeature
{
    lessonPacks,
    scoreSharing
};

/** True when the web service is set up; otherwise shows the feature's notice and answers false. */
bool checkWebServiceIsSetUp (WebServiceFeature feature, ShellDialogs& dialogs);
