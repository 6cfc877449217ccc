#pragma once

#include <QString>
#include <QUrl>

// The addresses outside the machine that the application talks to, kept in one place and
// all https. Tests point an entry at a loopback server; plain http is accepted there only.
namespace ZvOutsideAddresses {

enum Entry {
    YoutubeDataApi, // video data service: "/youtube/v3/videos"
    VimeoDataApi,   // video data service: "/api/v2/video/<id>.json"
    MakerSite, // the maker's web site: update feeds "/appcast/...", news "/rss.xml", "/blog", "/tutorial/4/<version>"
    YoutubeWebPage,    // the page that opens a video: "/watch?v=<id>"
    VimeoWebPage,      // the page that opens a video: "/<id>"
    VimeoRedirect,     // the web host asked where an address without a numeric id leads
    YoutubeEmbed,      // embedded YouTube player frames: "/embed/<id>"
    VimeoPlayer,       // embedded Vimeo player frames: "/video/<id>"
    YoutubeIframeApi,  // the YouTube iframe API script
    VimeoPlayerApi,    // the Vimeo player API script
    PoeditSite,        // the translation editor named in the translation template's success dialog
    CloudSite,         // the cloud's sign-in site: "/oauth/...", "/cloud-account/"
    CloudApi,          // the cloud's REST service: "/api/..."
    CloudDashboard,    // the cloud's dashboard: "/auth/kalveroapp"
    CloudHostingTerms, // the cloud's hosting terms page
};

// Scheme, host and port of the entry, without a path.
QUrl base(Entry entry);

// The entry's fixed address: its base with the path the entry stands for; empty for the
// entries whose paths their callers build.
QString address(Entry entry);

// Replaces an entry's base for a test: https anywhere, http only on a loopback host;
// anything else is refused (false) and changes nothing. An empty URL restores the default.
bool setForTesting(Entry entry, const QUrl &base);

// True for "localhost", 127.0.0.0/8 and ::1.
bool isLoopbackHost(const QString &host);

// https, or http on a loopback host: the schemes an address handed to us may use.
bool isAllowedAddress(const QUrl &url);

} // namespace ZvOutsideAddresses
