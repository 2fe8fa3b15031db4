#include "shell/SettingsFile.h"

#include "shared/ServiceAddresses.h"

#include "gui/TranslatedSentence.h"
#include "platform/SafeFileWriter.h"
#include "platform/XmlReader.h"
#include "users/ProblemReportHost.h"

namespace
{
    const juce::Identifier kRootTag ("users");
    const juce::Identifier kLastUser ("lastUser");
    const juce::Identifier kLastSavedDirectory ("lastSavedDirectory");
    const juce::Identifier kLastLoadDirectory ("lastLoadDirectory");
    const juce::Identifier kAnalyticsOk ("analyticsOK");
    const juce::String kCrashReportsTag ("crashReports");
    const juce::String kReportTag ("report");
    const juce::String kDeviceSetupTag ("DEVICESETUP");

    constexpr int kRequestedInputChannels = 2;
    constexpr int kRequestedOutputChannels = 2;

    juce::String getTextAfterLastSeparator (const juce::String& path)
    {
        const int separator = juce::jmax (path.lastIndexOfChar ('\\'), path.lastIndexOfChar ('/'));
        return path.substring (separator + 1);
    }

    void setRootAttribute (const juce::Identifier& name, const juce::String& value)
    {
        if (gSettingsXml != nullptr)
            gSettingsXml->setAttribute (name, value);
    }

    juce::String getRootAttribute (const juce::Identifier& name)
    {
        return gSettingsXml != nullptr ? gSettingsXml->getStringAttribute (name) : juce::String();
    }

    /** The exact bytes a save writes for the loaded document. */
    juce::MemoryBlock getSettingsDocumentBytes()
    {
        juce::MemoryOutputStream text;
        gSettingsXml->writeTo (text, {});
        return text.getMemoryBlock();
    }

    /** Whether the settings file on disk holds exactly `bytes`. */
    bool settingsFileHolds (const juce::MemoryBlock& bytes)
    {
        if (gSettingsFile.getSize() != (juce::int64) bytes.getSize())
            return false;

        juce::MemoryBlock onDisk;
        return gSettingsFile.loadFileAsData (onDisk) && onDisk == bytes;
    }

    /** Writes the whole document to gSettingsFile as UTF-8 (the program's XML format) through the
        safe-write helper. False (and logged) when there is no document or the write failed; only a
        SettingsFile, which tells the user, and the first write of a fresh document call it. */
    bool writeSettingsDocument()
    {
        if (gSettingsXml == nullptr || gSettingsFile == juce::File())
            return false;

        const auto bytes = getSettingsDocumentBytes();

        if (replaceFileSafely (gSettingsFile, bytes.getData(), bytes.getSize()))
            return true;

        juce::Logger::writeToLog ("Could not write the settings file: " + gSettingsFile.getFullPathName());
        return false;
    }

    /** Makes the file the last user and its folder the value of `folderAttribute`, in memory. */
    void rememberUserFile (const juce::Identifier& folderAttribute, const juce::File& userFile)
    {
        setRootAttribute (folderAttribute, userFile.getParentDirectory().getFullPathName());
        setLastUser (userFile.getFullPathName());
    }
}

SettingsHolder::SettingsHolder (const juce::File& settingsFile)
{
    gSettingsFile = settingsFile;
    gSettingsXml.reset();

    if (settingsFile != juce::File() && settingsFile.existsAsFile())
    {
        juce::String error;
        gSettingsXml = readXmlFile (settingsFile, kMaximumSettingsFileBytes, error);

        // Another of the program's documents copied over the settings must not be
        // taken for them: it would be written into.
        if (gSettingsXml != nullptr && ! gSettingsXml->hasTagName (kRootTag))
        {
            error = settingsFile.getFullPathName() + ": the root element is not \"users\"";
            gSettingsXml.reset();
        }

        // The program never runs without a document: an unreadable file is kept aside
        // and a fresh one takes its place at once, so what is set in this run is kept.
        if (gSettingsXml == nullptr)
        {
            juce::Logger::writeToLog ("Could not read the settings: " + error);
            ensureSettingsDocument();
        }
    }

    useServiceAddresses (ServiceAddresses::fromSettings (gSettingsXml.get()));
}

SettingsHolder::~SettingsHolder()
{
    freeSettings();
}

void freeSettings()
{
    gSettingsXml.reset();
}

void ensureSettingsDocument()
{
    if (gSettingsXml != nullptr)
        return;

    // An existing file that could not be read is kept beside the new one, so
    // nothing the user had is lost silently.
    if (gSettingsFile.existsAsFile())
    {
        const auto setAside = gSettingsFile.getSiblingFile (gSettingsFile.getFileName() + ".unreadable")
                                           .getNonexistentSibling (false);
        if (! gSettingsFile.moveFileTo (setAside))
            juce::Logger::writeToLog ("Could not set the unreadable settings file aside: " + gSettingsFile.getFullPathName());
    }

    gSettingsXml = std::make_unique<juce::XmlElement> (kRootTag);

    if (gSettingsFile != juce::File())
        gSettingsFile.getParentDirectory().createDirectory();

    // The document is what the run needs. A write that fails here is logged, and told with
    // the first change saved through a SettingsFile, which writes the whole document again.
    juce::ignoreUnused (writeSettingsDocument());
}

juce::String getLastUser()
{
    return getRootAttribute (kLastUser);
}

void setLastUser (const juce::String& path)
{
    setRootAttribute (kLastUser, path);
}

juce::String getLastSavedDirectory()
{
    return getRootAttribute (kLastSavedDirectory);
}

juce::String getLastLoadDirectory()
{
    return getRootAttribute (kLastLoadDirectory);
}

juce::XmlElement* getCrashReportsElement()
{
    return gSettingsXml != nullptr ? gSettingsXml->getChildByName (kCrashReportsTag) : nullptr;
}

juce::String getStoredEmail()
{
    return getRootAttribute ("email");
}

void setAnalyticsAllowed()
{
    setRootAttribute (kAnalyticsOk, "true");
}

void setAnalyticsRefused()
{
    setRootAttribute (kAnalyticsOk, "false");
}

void readAnalyticsPermission()
{
    gAnalyticsEnabled = getRootAttribute (kAnalyticsOk) == "true";
}

//==============================================================================
SettingsFile::SettingsFile (ProblemReportHost& hostToUse)
    : host (hostToUse)
{
}

void SettingsFile::tellWhenNotSaved (bool saved)
{
    // A write that works has saved everything changed since: a report still pending has nothing
    // left to tell, and the next failure starts a new run.
    if (saved)
    {
        failureTold = false;
        cancelPendingUpdate();
        return;
    }

    // Without a document nothing was written nor lost: the program runs with one from its start.
    if (failureTold || gSettingsXml == nullptr)
        return;

    failureTold = true;
    triggerAsyncUpdate();
}

void SettingsFile::handleAsyncUpdate()
{
    const auto message = translateWithName ("Vornix could not write its settings file\n<path>\n"
                                            "Check that its folder exists and that you may write to it.",
                                            "path", gSettingsFile.getFullPathName());

    host.reportProblem ("Your settings could not be saved", message);
}

void SettingsFile::save()
{
    tellWhenNotSaved (writeSettingsDocument());
}

void SettingsFile::rememberLoadedUserFile (const juce::File& userFile)
{
    rememberUserFile (kLastLoadDirectory, userFile);
    save();
}

void SettingsFile::saveAudioDeviceState (juce::AudioDeviceManager& manager)
{
    if (gSettingsXml == nullptr)
        return;

    // A manager that was only given the default devices reports no state; an empty
    // element would open no device at the next start, so the saved one is kept.
    if (auto state = manager.createStateXml())
    {
        if (auto* deviceSetup = gSettingsXml->getChildByName (kDeviceSetupTag))
            gSettingsXml->replaceChildElement (deviceSetup, state.release());
        else
            gSettingsXml->addChildElement (state.release());
    }

    save();
}

void SettingsFile::initialiseAudioDevices (juce::AudioDeviceManager& manager)
{
    if (gSettingsXml == nullptr)
        return;

    if (auto* deviceSetup = gSettingsXml->getChildByName (kDeviceSetupTag))
    {
        // The error text is not needed: the default device stands in for a saved
        // one that fails, and an empty output name tells the rest of the program.
        manager.initialise (kRequestedInputChannels, kRequestedOutputChannels, deviceSetup, true);
        return;
    }

    manager.initialise (kRequestedInputChannels, kRequestedOutputChannels, nullptr, true);

    if (auto state = manager.createStateXml())
        gSettingsXml->addChildElement (state.release());

    save();
}

bool SettingsFile::isAvailable() const
{
    return gSettingsXml != nullptr;
}

juce::String SettingsFile::getLastUser() const
{
    return ::getLastUser();
}

void SettingsFile::setLastUser (const juce::String& path)
{
    ::setLastUser (path);
}

void SettingsFile::setLastUserAndSave (const juce::String& path)
{
    setLastUser (path);

    // A returning start loads the user the file already names: writing the same
    // bytes again would only hold up the start. Only the file can tell: the
    // document may hold changes that were made in memory only or failed to save.
    if (gSettingsXml != nullptr && settingsFileHolds (getSettingsDocumentBytes()))
        return;

    save();
}

void SettingsFile::rememberSavedUserFile (const juce::File& userFile)
{
    rememberUserFile (kLastSavedDirectory, userFile);
    save();
}

bool SettingsFile::isAnalyticsAnswered() const
{
    return getRootAttribute (kAnalyticsOk).isNotEmpty();
}

void SettingsFile::storeAnalyticsAnswer (bool allowed)
{
    allowed ? setAnalyticsAllowed() : setAnalyticsRefused();
    save();
}

bool SettingsFile::readAnalyticsPermission()
{
    ::readAnalyticsPermission();
    return isAnalyticsEnabled();
}

juce::String SettingsFile::getStoredEmail() const
{
    return ::getStoredEmail();
}

bool SettingsFile::isStarted() const
{
    return getCrashReportsElement() != nullptr;
}

void SettingsFile::start()
{
    if (gSettingsXml == nullptr)
        return;

    gSettingsXml->createNewChildElement (kCrashReportsTag);
    save();
}

juce::StringArray SettingsFile::getSentNames() const
{
    juce::StringArray names;
    if (auto* sent = getCrashReportsElement())
        for (const auto* report : sent->getChildWithTagNameIterator (kReportTag))
            names.add (report->getStringAttribute ("name"));
    return names;
}

void SettingsFile::addSent (const juce::StringArray& paths)
{
    if (gSettingsXml == nullptr)
        return;

    if (! paths.isEmpty())
    {
        auto* reports = getCrashReportsElement();

        if (reports == nullptr)
            reports = gSettingsXml->createNewChildElement (kCrashReportsTag);

        for (const auto& path : paths)
            reports->createNewChildElement (kReportTag)->setAttribute ("name", getTextAfterLastSeparator (path));
    }

    save();
}
