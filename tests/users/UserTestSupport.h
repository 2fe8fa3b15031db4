/*
 * A gtest fixture that builds a user profile inside a temporary home, with a recording problem
 * host and a recording table of contents, so tests can check what the profile reported or asked
 * for. SetUp makes the settings holder before the profile, and TearDown releases them in the
 * opposite order. The helpers put fixture files or hand-written files into the user folder, load
 * or create a user through a profile, and parse the written XML back for checking.
 */
#pragma once

#include "online/AnalyticsSession.h"
#include "shell/SettingsFile.h"
#include "support/TestSupport.h"
#include "users/RecordingProblemReportHost.h"
#include "users/TableOfContentsListener.h"
#include "users/UserProfile.h"

#include <gtest/gtest.h>

/** Counts what the profile asked of the table of contents. */
class RecordingTableOfContents final : public TableOfContentsListener
{
public:
    // Tests set `visible` directly to decide what the profile sees. The two counters only ever
    // grow, so a test compares them with the number of refreshes or rebuilds it expects.
    bool isTableOfContentsVisible() const override  { return visible; }
    void refreshItems() override                    { ++refreshes; }
    void rebuildTree() override                     { ++rebuilds; }

    bool visible = false;
    int refreshes = 0;
    int rebuilds = 0;
};

/*  A temporary home with a settings file, the program's resources (with the
    built-in course) and a fresh profile that reports into `problems`. */
class UserFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings holder exists before the settings document is ensured and before any
        // profile is built; TearDown releases it after the profile.
        settings = std::make_unique<SettingsHolder> (getDefaultSettingsFile());
        ensureSettingsDocument();
        // Answered, so loading a user asks nothing; the consent tests remove it.
        gSettingsXml->setAttribute ("analyticsOK", "false");
        profile = makeProfile();
    }

    void TearDown() override
    {
        // The profile goes first, before the settings holder it was built alongside.
        profile.reset();
        settings.reset();
    }

    std::unique_ptr<UserProfile> makeProfile()
    {
        // Each profile shares the fixture's settings file and analytics session and holds the
        // recorders by address, so it must not outlive the fixture. A test may call this again for
        // a second profile that reports into the same recorders.
        auto newProfile = std::make_unique<UserProfile> (settingsFile, analyticsSession, getProgramResourcesFolder());
        newProfile->setProblemReportHost (&problems);
        newProfile->setTableOfContents (&tableOfContents);
        return newProfile;
    }

    juce::File userFolder() const  { return home.getFolder().getChildFile ("Documents/Vornix"); }

    /** Copies a fixture of tests/fixtures/users into the user folder. */
    juce::File copyFixture (const juce::String& name, const juce::String& as = {}) const
    {
        const auto source = getFixturesFolder().getChildFile ("users").getChildFile (name);
        // An empty `as` keeps the fixture's own name. With an `as` of "sub/new.xml", the copy
        // lands in the user folder as sub/new.xml, and `sub` is created first.
        const auto target = userFolder().getChildFile (as.isEmpty() ? name : as);
        target.getParentDirectory().createDirectory();
        // A failed copy is recorded as a non-fatal test failure naming the fixture, and the target
        // is still returned.
        EXPECT_TRUE (source.copyFileTo (target)) << name;
        return target;
    }

    juce::File writeFile (const juce::String& name, const juce::String& text) const
    {
        const auto target = userFolder().getChildFile (name);
        target.getParentDirectory().createDirectory();
        EXPECT_TRUE (target.replaceWithText (text));
        return target;
    }

    bool loadFile (UserProfile& into, const juce::File& file)
    {
        // Because `&&` short-circuits, load is never called when setFile returns false.
        return into.setFile (file.getFullPathName(), true) && into.load();
    }

    bool createUser (UserProfile& into, const juce::String& name, const juce::File& file)
    {
        // The name and the help-video flag are set before the file is created. Only
        // createNewUserFile's result is returned; setFile's result is ignored here.
        into.username = name;
        into.autoLaunchHelpVids = true;
        into.setFile (file.getFullPathName(), false);
        return into.createNewUserFile();
    }

    static std::unique_ptr<juce::XmlElement> readBack (const juce::File& file)
    {
        // Returns null when the file is missing or is not well-formed XML.
        return juce::parseXML (file);
    }

    static juce::StringArray lessonNames (const juce::XmlElement& level)
    {
        juce::StringArray names;

        // Only direct children tagged `lesson` are visited, in document order. A lesson without a
        // name attribute adds an empty string.
        for (auto* lesson : level.getChildWithTagNameIterator ("lesson"))
            names.add (lesson->getStringAttribute ("name"));

        return names;
    }

    ScopedTemporaryHome home;
    std::unique_ptr<SettingsHolder> settings;
    RecordingProblemReportHost problems;
    // Members are built in declaration order, so `problems` already exists when the settings file
    // takes it.
    SettingsFile settingsFile { problems };
    AnalyticsSession analyticsSession;
    RecordingTableOfContents tableOfContents;
    // Declared last, so it is destroyed before the recorders it points at even without TearDown.
    std::unique_ptr<UserProfile> profile;
};
