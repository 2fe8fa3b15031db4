#include "lessons/SidebarComponent.h"
#include "online/AnalyticsSession.h"
#include "shell/SettingsFile.h"
#include "users/AlertProblemReportHost.h"
#include "users/UserProfile.h"

#include <benchmark/benchmark.h>

namespace
{
/** A section of `levels` levels holding `lessons` lessons in all, every one with a score. */
std::unique_ptr<juce::XmlElement> makeOutline (int levels, int lessons)
{
    auto section = std::make_unique<juce::XmlElement> ("section");
    section->setAttribute ("name", "Brimvale");

    for (int l = 0; l < levels; ++l)
    {
        auto* level = section->createNewChildElement ("level");
        level->setAttribute ("name", "Level " + juce::String (l + 1));
        level->setAttribute ("score", 12);
        level->setAttribute ("totalStars", 75);

        for (int i = l; i < lessons; i += levels)
        {
            auto* lesson = level->createNewChildElement ("lesson");
            lesson->setAttribute ("name", "Lesson " + juce::String (i + 1));
            lesson->setAttribute ("type", i % 5 == 4 ? "quiz" : "challenge");
            lesson->setAttribute ("score", i % 4);
            lesson->setAttribute ("ul", i % 7 == 6 ? "false" : "true");
        }
    }

    return section;
}

// Rebuilding the lesson rows of a 500-lesson outline with every level open, as every
// screen launch, score and lock change does.
void SidebarRebuildTree (benchmark::State& state)
{
    const auto outline = makeOutline (20, (int) state.range (0));
    AlertProblemReportHost alerts;
    SettingsFile settings { alerts };
    AnalyticsSession analytics;
    UserProfile profile (settings, analytics);  // without a user file; it clears the cursors
    gCurrentSectionElement = outline.get();
    SidebarComponent sidebar (nullptr, profile);
    sidebar.setSize (SidebarComponent::kWidth, SidebarComponent::kHeight);
    auto* root = sidebar.getRootItem();
    for (int i = 0; i < root->getNumSubItems(); ++i)
        root->getSubItem (i)->setOpen (true);

    for (auto _ : state)
        sidebar.rebuildTree();

    state.SetItemsProcessed (state.iterations() * state.range (0));
    gCurrentSectionElement = nullptr;
}
} // namespace

BENCHMARK (SidebarRebuildTree)->Arg (500)->Unit (benchmark::kMicrosecond);
