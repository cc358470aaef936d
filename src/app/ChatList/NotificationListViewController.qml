import QtQuick
import Tavuna

// The messages tab: the service's notification feed. A tap opens the item's detail page.
ListViewController {
    kind: EntityListModel.Notifications
}
