#pragma once

// Names under which the broker is reached on the session bus. Shared by the broker and its clients.

namespace qelbridge {

inline constexpr char kServiceName[] = "org.qelbridge.QelBridge";
inline constexpr char kRootPath[] = "/";
inline constexpr char kConnectorPathPrefix[] = "/QelConnector/";
inline constexpr char kRigPathPrefix[] = "/QelMan/";

inline constexpr char kBridgeInterface[] = "org.qelbridge.QelBridge";
inline constexpr char kConnectorInterface[] = "org.qelbridge._QelConnector";
inline constexpr char kRigInterface[] = "org.qelbridge._QelMan";
inline constexpr char kEventInterface[] = "org.qelbridge.__QelMan";

// Error replies of the broker.
inline constexpr char kErrorOverflow[] = "org.qelbridge.Error.Overflow";
inline constexpr char kErrorNotHeld[] = "org.qelbridge.Error.NotHeld";
inline constexpr char kErrorNotSubscribed[] = "org.qelbridge.Error.NotSubscribed";
inline constexpr char kErrorTooManySubscriptions[] = "org.qelbridge.Error.TooManySubscriptions";
inline constexpr char kErrorNestedTooDeep[] = "org.qelbridge.Error.NestedTooDeep";
// A broker that is ending on idle: it has given up its name, so asking again starts a new one.
inline constexpr char kErrorLeaving[] = "org.qelbridge.Error.Leaving";

// The rig-control program's own per-user settings, where the broker leaves OLE = "1" in Setup.
inline constexpr char kRigProgramOrganization[] = "Qel-Manager";
inline constexpr char kRigProgramApplication[] = "Qel-Manager";
inline constexpr char kRigProgramSetupGroup[] = "Setup";
inline constexpr char kRigProgramOleKey[] = "OLE";

} // namespace qelbridge
