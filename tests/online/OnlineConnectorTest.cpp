/*
 * Tests that OnlineConnector posts a request's URL parameters as a form to a local web service,
 * animates a status label while it waits, and passes the reply to its listener under the request's
 * result name. It also covers how connection failures and error replies reach the error callback,
 * and which settings ServiceAddresses accepts over its defaults. Each fixture test gets a fresh
 * LocalWebService, a recording listener, a label that starts as "Home", and a connector wired to
 * both and to a lambda that collects alert titles. Tests send a request, then pump the message
 * loop until the listener or isRequestRunning shows the request has ended.
 */
#include "online/OnlineConnector.h"
#include "online/OnlineTestSupport.h"
#include "online/PackListRequest.h"
#include "shared/ServiceAddresses.h"
#include "support/TestSupport.h"

namespace
{
// Records each delivery in two parallel arrays, so index i of results and replies belongs to the
// same finished request.
struct Listener : OnlineConnectorListener
{
    void onlineRequestFinished (const juce::String& resultName, const juce::String& reply) override
    {
        results.add (resultName);
        replies.add (reply);
    }
    juce::StringArray results, replies;
};

class OnlineConnectorTest : public ::testing::Test
{
protected:
    // Every test here talks to the local service, so the test stops before sending anything if the
    // service is unavailable.
    void SetUp() override { ASSERT_TRUE (LocalWebService::isAvailable()); }

    // The filePrefix parameter set here is expected to arrive at the service as a POST form field,
    // not in the query string.
    OnlineRequest makeRequest (const juce::String& path, const juce::String& result = "launchDownload")
    {
        OnlineRequest request;
        request.url = juce::URL (service.getRoot() + path).withParameter ("filePrefix", "downloadAll");
        request.resultName = result;
        return request;
    }

    LocalWebService service;
    Listener listener;
    juce::Label status { "status", "Home" };
    juce::StringArray errors;
    // Only the alert title is kept, so tests can count alerts and compare their titles.
    OnlineConnector connector { &listener, &status, [this] (const juce::String& title, const juce::String&) {
                                    errors.add (title);
                                } };
};
} // namespace

TEST_F (OnlineConnectorTest, PostsTheFormAnimatesTheLabelAndDeliversTheReply)
{
    // The reply is throttled so the request stays open long enough for the label animation to
    // advance.
    WebServiceFault slow;
    slow.bytesPerSecond = 20;
    service.reply ("list.php", "<download/>", 200, slow);

    juce::StringArray shown;
    connector.sendRequest (makeRequest ("list.php"));
    EXPECT_EQ (juce::String ("Connecting"), status.getText());
    // Stores each label text only when it differs from the last one stored, which gives the
    // sequence of texts shown until the single reply arrives.
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        if (shown.isEmpty() || shown[shown.size() - 1] != status.getText())
            shown.add (status.getText());
        return listener.results.size() == 1;
    }));

    EXPECT_EQ (juce::String ("<download/>"), listener.replies[0]);
    EXPECT_EQ (juce::String ("Home"), status.getText());
    EXPECT_TRUE (shown.contains ("Connecting>>>"));
    for (const auto& text : shown)
        EXPECT_LE (text.length(), OnlineConnector::kDefaultMaxTextLength);

    const auto requests = service.getRequests ("list.php");
    ASSERT_EQ (1, requests.size());
    EXPECT_EQ (juce::String ("POST"), requests[0].method);
    EXPECT_EQ (juce::String ("downloadAll"), requests[0].getFormFields()["filePrefix"]);
}

TEST_F (OnlineConnectorTest, NoConnectionOrTheReplyErrorRaisesTheAlertUnlessErrorsAreOff)
{
    service.reply ("error.php", "error");

    // The path is left empty because the URL is then replaced by one on a closed port, so this
    // request fails to connect instead of getting a reply.
    auto closed = makeRequest ({});
    closed.url = juce::URL (LocalWebService::getClosedPortRoot() + "list.php");
    // Each failing request is sent twice, first with errors shown and then with showErrors false,
    // so two alerts are expected in total, one from each request.
    for (auto request : { closed, makeRequest ("error.php") })
    {
        connector.sendRequest (request);
        // Waits for the connector to be idle before the next send, so the runs never overlap.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! connector.isRequestRunning(); }));
        request.showErrors = false;
        connector.sendRequest (request);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return ! connector.isRequestRunning(); }));
    }

    EXPECT_EQ (juce::StringArray ({ "There was a problem connecting online", "There was a problem connecting online" }), errors);
    EXPECT_TRUE (listener.results.isEmpty());
    EXPECT_EQ (juce::String ("Home"), status.getText());
}

TEST_F (OnlineConnectorTest, ASecondRequestWhileOneRunsTakesItsReplyUnderTheNewName)
{
    WebServiceFault slow;
    slow.bytesPerSecond = 10;
    service.reply ("first.php", "first");
    service.reply ("slow.php", "<slow/>", 200, slow);

    // The second send comes while the slow request is still running; the test expects it to rename
    // that running request instead of starting a new fetch.
    connector.sendRequest (makeRequest ("slow.php", "one"));
    connector.sendRequest (makeRequest ("first.php", "two"));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return listener.results.size() == 1; }));
    // Extra pumping gives a second delivery time to appear, which would change the results checked
    // below.
    pumpMessagesFor (200);

    EXPECT_EQ (juce::StringArray ({ "two" }), listener.results);
    EXPECT_EQ (juce::String ("<slow/>"), listener.replies[0]);
    EXPECT_TRUE (service.getRequests ("first.php").isEmpty());
}

TEST (ServiceAddressesTest, SettingsOverrideTheDefaultsOnlyWithAcceptableValues)
{
    const auto defaults = ServiceAddresses();
    EXPECT_TRUE (defaults.webSiteRoot.startsWith ("https://vornix.example/"));
    EXPECT_EQ (juce::String ("support@vornix.example"), defaults.supportAddress);

    struct Case
    {
        const char* root;
        bool accepted;
    };
    // Only https roots with a host, or http roots on loopback hosts, are expected to pass; a user
    // part, another scheme or a bare scheme is rejected.
    const Case cases[] = { { "https://packs.example.org/base", true },
                           { "http://127.0.0.1:8080/t1/", true },
                           { "http://localhost/", true },
                           { "http://packs.example.org/", false },
                           { "ftp://packs.example.org/", false },
                           { "https://", false },
                           { "https://user@evil.example/", false },
                           { "javascript:alert(1)", false } };
    for (const auto& c : cases)
    {
        juce::XmlElement settings ("users");
        settings.setAttribute (ServiceAddresses::kWebSiteRootAttribute, c.root);
        // Accepted roots are paired with a valid support address and rejected ones with an invalid
        // one, so each case also tests the address check.
        settings.setAttribute (ServiceAddresses::kSupportAddressAttribute, c.accepted ? "help@example.org" : "not an address");
        const auto addresses = ServiceAddresses::fromSettings (&settings);
        EXPECT_EQ (c.accepted, addresses.webSiteRoot != defaults.webSiteRoot) << c.root;
        // A trailing slash is added when missing, which is why "…/base" becomes "…/base/scripts/…"
        // below.
        EXPECT_TRUE (addresses.webSiteRoot.endsWithChar ('/'));
        EXPECT_EQ (juce::String (c.accepted ? "help@example.org" : "support@vornix.example"), addresses.supportAddress);
    }

    juce::XmlElement settings ("users");
    settings.setAttribute (ServiceAddresses::kWebSiteRootAttribute, "https://packs.example.org/base");
    useServiceAddresses (ServiceAddresses::fromSettings (&settings));
    EXPECT_EQ (juce::String ("https://packs.example.org/base/scripts/app/infoRetriever.php"),
               makePackListUrl().toString (false));
    // substring (1) drops the leading '?' that getQueryString returns.
    EXPECT_EQ (juce::String ("filePrefix=downloadAll&language=english"), makePackListUrl().getQueryString().substring (1));
    // Restores the defaults so later tests do not build URLs from this root.
    useServiceAddresses ({});
}
