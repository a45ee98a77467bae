pragma ComponentBehavior: Bound

import Velmora

// The site's page of new rock and metal releases.
WebPageView {
    objectName: "newReleasesView"
    title: "New Rock & Metal Releases"
    path: "/new-releases"
}
