// The standard interfaces in vtable order, with their standard interface identifiers.
//
// The structures they take (RECT, CONNECTDATA, CAUUID, PROPPAGEINFO, ...) are the public header's
// layouts (types.h). Each interface is a struct of pure virtual functions and nothing else, so that its vtable is a
// C array of function pointers taking the interface pointer first: a C program or any language's
// foreign-function interface can call it. Slots stay in their standard order.
#pragma once

#include "platform/com/guid.h"
#include "platform/com/typeinfo_types.h"
#include "platform/com/types.h"

namespace taviform::com {

// Fixes the binary contract between objects, their containers and their callers: declaration order
// gives each function its slot, and the iid constant is what a caller hands to QueryInterface to
// move between the interfaces of one object. A container typically creates a control through a
// class factory, gives it a site, initialises or loads it, and then drives it, while events and
// change notices come back through connection points. Inserting, removing or reordering a virtual
// function moves the slots after it and breaks callers built for the old order. The types declared
// ahead here are used through pointers, so they may stay incomplete.
struct ITypeInfo;
struct ITypeLib;
struct ITypeComp;
struct IConnectionPoint;
struct IEnumConnections;
struct IEnumConnectionPoints;
struct IErrorLog;
struct IPropertyBag;
struct IPropertyPageSite;
struct IOleClientSite;
struct IOleContainer;
struct IMoniker;
struct IDataObject;
struct IAdviseSink;
struct IEnumOLEVERB;
struct IEnumSTATDATA;
struct MSG;
struct LOGPALETTE;

// Takes slots 0 to 2 of each interface below. A successful QueryInterface hands out a counted
// reference that the caller must Release, and asking one object for IUnknown must give the same
// pointer each time, because that pointer is its identity.
struct IUnknown {
    static constexpr IID iid = make_guid("00000000-0000-0000-C000-000000000046");
    virtual HRESULT QueryInterface(REFIID riid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected and not virtual: deleting through an interface pointer does not compile, so
    // lifetime stays with Release, and no destructor entry is added to the vtable. The other
    // interfaces repeat this for the same two reasons.
    ~IUnknown() = default;
};

// A non-null outer asks for aggregation; the new object must then be asked for IUnknown, since its
// other interfaces delegate their reference counting to the outer object. LockServer calls must
// balance, as a lock keeps the server loaded even when no object is alive.
struct IClassFactory : IUnknown {
    static constexpr IID iid = make_guid("00000001-0000-0000-C000-000000000046");
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

protected:
    ~IClassFactory() = default;
};

// Late binding in two steps: GetIDsOfNames turns a name into a DISPID, and Invoke calls by that
// number. Its four functions follow the three of IUnknown, so a dual interface derived from it has
// its own first member in slot 3 + 4 = 7.
struct IDispatch : IUnknown {
    static constexpr IID iid = make_guid("00020400-0000-0000-C000-000000000046");
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // The first name is the member and the rest are names of its parameters, so ids must have room
    // for count entries. A name that is not found gets DISPID_UNKNOWN (-1) in its place and the
    // call fails.
    virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) = 0;
    // Positional arguments lie in params in reverse: for f(a, b), entry 0 is b and entry 1 is a,
    // and arg_error reports an index in that same reversed order. The exception structure carries
    // details when the result is DISP_E_EXCEPTION.
    virtual HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* arg_error) = 0;

protected:
    ~IDispatch() = default;
};

// Describes one type. Descriptions obtained from GetTypeAttr, GetFuncDesc and GetVarDesc remain
// the type info's property and must go back through the matching Release function of the same
// object, not through a general free.
struct ITypeInfo : IUnknown {
    static constexpr IID iid = make_guid("00020401-0000-0000-C000-000000000046");
    virtual HRESULT GetTypeAttr(TYPEATTR** attr) = 0;
    virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
    virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) = 0;
    virtual HRESULT GetVarDesc(UINT index, VARDESC** desc) = 0;
    // Entry 0 is the member's own name and its parameters follow, up to max_names. The caller
    // frees each string returned.
    virtual HRESULT GetNames(MEMBERID id, BSTR* names, UINT max_names, UINT* count) = 0;
    // The handle has meaning only to the type info that gave it out; GetRefTypeInfo of that same
    // object turns it into an ITypeInfo.
    virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) = 0;
    virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
    virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
    // Calls through the vtable of instance, so that pointer must be the very interface this type
    // info describes and not merely another interface of the same object.
    virtual HRESULT Invoke(void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* exception, UINT* arg_error) = 0;
    // MEMBERID_NIL (-1) asks about the type itself instead of a member. Out pointers the caller
    // has no use for may be null.
    virtual HRESULT GetDocumentation(MEMBERID id, BSTR* name, BSTR* doc, DWORD* help_context,
                                     BSTR* help_file) = 0;
    virtual HRESULT GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name, WORD* ordinal) = 0;
    virtual HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) = 0;
    virtual HRESULT AddressOfMember(MEMBERID id, INVOKEKIND kind, void** address) = 0;
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
    virtual HRESULT GetMops(MEMBERID id, BSTR* mops) = 0;
    virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;
    virtual void ReleaseTypeAttr(TYPEATTR* attr) = 0;
    virtual void ReleaseFuncDesc(FUNCDESC* desc) = 0;
    virtual void ReleaseVarDesc(VARDESC* desc) = 0;

protected:
    ~ITypeInfo() = default;
};

// The container of type infos. Indexes run from 0 to GetTypeInfoCount() - 1, and a type info leads
// back here through GetContainingTypeLib.
struct ITypeLib : IUnknown {
    static constexpr IID iid = make_guid("00020402-0000-0000-C000-000000000046");
    // Returns the count itself, not an HRESULT, so it must not be put through a success test.
    virtual UINT GetTypeInfoCount() = 0;
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
    virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
    virtual HRESULT GetLibAttr(TLIBATTR** attr) = 0;
    virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
    // Index -1 asks for the library's own documentation.
    virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* help_context,
                                     BSTR* help_file) = 0;
    virtual HRESULT IsName(LPOLESTR name, ULONG hash, BOOL* found) = 0;
    // found goes both ways: on entry it is the capacity of infos and ids, on return the number of
    // matches written.
    virtual HRESULT FindName(LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids,
                             USHORT* found) = 0;
    virtual void ReleaseTLibAttr(TLIBATTR* attr) = 0;

protected:
    ~ITypeLib() = default;
};

// Next gives S_FALSE when it delivers fewer items than asked for, which is how a loop finds the
// end. Each item delivered holds a reference to its sink that the caller releases.
struct IEnumConnections : IUnknown {
    static constexpr IID iid = make_guid("B196B287-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnections** copy) = 0;

protected:
    ~IEnumConnections() = default;
};

// Follows the same protocol as IEnumConnections, here with a counted interface pointer as the
// item.
struct IEnumConnectionPoints : IUnknown {
    static constexpr IID iid = make_guid("B196B285-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    virtual HRESULT Clone(IEnumConnectionPoints** copy) = 0;

protected:
    ~IEnumConnectionPoints() = default;
};

// Marks an object as a source of events. A client that knows the event interface goes straight to
// FindConnectionPoint; one that does not enumerates the points.
struct IConnectionPointContainer : IUnknown {
    static constexpr IID iid = make_guid("B196B284-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// Keeps the sinks of one outgoing interface. Advise asks the sink for that interface and returns a
// cookie, and the same cookie given to Unadvise ends the connection.
struct IConnectionPoint : IUnknown {
    static constexpr IID iid = make_guid("B196B286-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT GetConnectionInterface(IID* interface_id) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    // The connection holds a reference to the sink. If the sink also holds the source, neither is
    // freed until Unadvise breaks the circle.
    virtual HRESULT Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT Unadvise(DWORD cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

// The page identifiers come back in a task-allocated array that the caller frees.
struct ISpecifyPropertyPages : IUnknown {
    static constexpr IID iid = make_guid("B196B28B-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT GetPages(CAUUID* pages) = 0;

protected:
    ~ISpecifyPropertyPages() = default;
};

struct IPersist : IUnknown {
    static constexpr IID iid = make_guid("0000010C-0000-0000-C000-000000000046");
    virtual HRESULT GetClassID(CLSID* clsid) = 0;

protected:
    ~IPersist() = default;
};

// Lets Load report a property that failed and carry on with the others.
struct IErrorLog : IUnknown {
    static constexpr IID iid = make_guid("3127CA40-446E-11CE-8135-00AA004BB851");
    virtual HRESULT AddError(LPCOLESTR property, EXCEPINFO* error) = 0;

protected:
    ~IErrorLog() = default;
};

struct IPropertyBag : IUnknown {
    static constexpr IID iid = make_guid("55272A00-42CB-11CE-8135-00AA004BB851");
    // The type in value on entry says which type the caller wants; VT_EMPTY accepts whatever is
    // stored. A property that was not saved gives a failure, upon which a control keeps its
    // default.
    virtual HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) = 0;
    virtual HRESULT Write(LPCOLESTR name, VARIANT* value) = 0;

protected:
    ~IPropertyBag() = default;
};

// GetClassID of IPersist occupies slot 3, so InitNew is slot 4. A new object receives either
// InitNew or Load, not both, before it is otherwise used.
struct IPersistPropertyBag : IPersist {
    using Base = IPersist;
    static constexpr IID iid = make_guid("37D84F60-42CB-11CE-8135-00AA004BB851");
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(IPropertyBag* bag, IErrorLog* log) = 0;
    // With save_all false the object may leave out properties that still have their defaults.
    // clear_dirty is false when the saved copy is not to count as the object's current saved
    // state.
    virtual HRESULT Save(IPropertyBag* bag, BOOL clear_dirty, BOOL save_all) = 0;

protected:
    ~IPersistPropertyBag() = default;
};

struct IPropertyPageSite : IUnknown {
    static constexpr IID iid = make_guid("B196B28C-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT OnStatusChange(DWORD flags) = 0;
    virtual HRESULT GetLocaleID(LCID* lcid) = 0;
    virtual HRESULT GetPageContainer(IUnknown** container) = 0;
    virtual HRESULT TranslateAccelerator(MSG* message) = 0;

protected:
    ~IPropertyPageSite() = default;
};

// The usual order is SetPageSite, SetObjects, Activate, then Show; teardown runs Deactivate,
// SetObjects with a count of 0 and SetPageSite with null, so that the page drops its references.
struct IPropertyPage : IUnknown {
    static constexpr IID iid = make_guid("B196B28D-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT SetPageSite(IPropertyPageSite* site) = 0;
    virtual HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    virtual HRESULT SetObjects(ULONG count, IUnknown** objects) = 0;
    virtual HRESULT Show(UINT command) = 0;
    virtual HRESULT Move(const RECT* rect) = 0;
    // Answers through the success code: S_OK means there are changes to apply and S_FALSE means
    // none. A plain SUCCEEDED test cannot tell them apart.
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;
    virtual HRESULT Help(LPCOLESTR help_dir) = 0;
    virtual HRESULT TranslateAccelerator(MSG* message) = 0;

protected:
    ~IPropertyPage() = default;
};

// Property-page status flags for IPropertyPageSite::OnStatusChange.
inline constexpr DWORD PROPPAGESTATUS_DIRTY = 0x1;
// The flags are separate bits and may be combined: dirty with validate is 0x1 | 0x2 = 0x3.
inline constexpr DWORD PROPPAGESTATUS_VALIDATE = 0x2;
inline constexpr DWORD PROPPAGESTATUS_CLEAN = 0x4;

// OnRequestEdit comes before a change and may refuse it with S_FALSE; OnChanged comes after it.
// DISPID_UNKNOWN stands for several properties at once.
struct IPropertyNotifySink : IUnknown {
    static constexpr IID iid = make_guid("9BFBBC02-EFF1-101A-84ED-00AA00341D07");
    virtual HRESULT OnChanged(DISPID id) = 0;
    virtual HRESULT OnRequestEdit(DISPID id) = 0;

protected:
    ~IPropertyNotifySink() = default;
};

// The embedding of an object in its container's site.
struct IOleObject : IUnknown {
    static constexpr IID iid = make_guid("00000112-0000-0000-C000-000000000046");
    // Null detaches the object from its site. The object keeps a reference to a site it is given,
    // so this detaching is what breaks the circle between the two.
    virtual HRESULT SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT SetHostNames(LPCOLESTR app, LPCOLESTR object) = 0;
    virtual HRESULT Close(DWORD save_option) = 0;
    virtual HRESULT SetMoniker(DWORD which, IMoniker* moniker) = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) = 0;
    virtual HRESULT InitFromData(IDataObject* data, BOOL creation, DWORD reserved) = 0;
    virtual HRESULT GetClipboardData(DWORD reserved, IDataObject** data) = 0;
    // Negative verbs are the standard ones, such as in-place activation, and verbs from 0 upward
    // are the object's own. The rectangle is in pixels relative to parent.
    virtual HRESULT DoVerb(LONG verb, MSG* message, IOleClientSite* site, LONG index, HWND parent,
                           const RECT* rect) = 0;
    virtual HRESULT EnumVerbs(IEnumOLEVERB** verbs) = 0;
    virtual HRESULT Update() = 0;
    virtual HRESULT IsUpToDate() = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT GetUserType(DWORD form, LPOLESTR* name) = 0;
    // Sizes are in HIMETRIC, hundredths of a millimetre: one inch is 2540 units here but 1440
    // twips, so 720 twips become 1270.
    virtual HRESULT SetExtent(DWORD aspect, SIZE* size) = 0;
    virtual HRESULT GetExtent(DWORD aspect, SIZE* size) = 0;
    virtual HRESULT Advise(IAdviseSink* sink, DWORD* connection) = 0;
    virtual HRESULT Unadvise(DWORD connection) = 0;
    virtual HRESULT EnumAdvise(IEnumSTATDATA** advise) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
    virtual HRESULT SetColorScheme(LOGPALETTE* palette) = 0;

protected:
    ~IOleObject() = default;
};

// The container's side of an embedded object. A site that also answers IDispatch gives the
// object its ambient properties (DISPID_AMBIENT_USERMODE, DISPID_AMBIENT_FONT, ...).
struct IOleClientSite : IUnknown {
    static constexpr IID iid = make_guid("00000118-0000-0000-C000-000000000046");
    virtual HRESULT SaveObject() = 0;
    virtual HRESULT GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) = 0;
    virtual HRESULT GetContainer(IOleContainer** container) = 0;
    virtual HRESULT ShowObject() = 0;
    virtual HRESULT OnShowWindow(BOOL show) = 0;
    virtual HRESULT RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

// The control's side: the container tells it of ambient changes.
struct IOleControl : IUnknown {
    static constexpr IID iid = make_guid("B196B288-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT GetControlInfo(CONTROLINFO* info) = 0;
    virtual HRESULT OnMnemonic(MSG* message) = 0;
    // Carries the DISPID and not the new value; the control reads the value back from its site's
    // IDispatch. DISPID_UNKNOWN tells it to read all its ambient properties again.
    virtual HRESULT OnAmbientPropertyChange(DISPID id) = 0;
    // Freezes nest, so each call with true needs its own call with false before events flow again.
    virtual HRESULT FreezeEvents(BOOL freeze) = 0;

protected:
    ~IOleControl() = default;
};

// The site's side for controls: the extender object and focus notifications.
struct IOleControlSite : IUnknown {
    static constexpr IID iid = make_guid("B196B289-BAB4-101A-B69C-00AA00341D07");
    virtual HRESULT OnControlInfoChanged() = 0;
    virtual HRESULT LockInPlaceActive(BOOL lock) = 0;
    // The extender is the container's wrapper that adds its own properties, such as a name, to
    // those of the control. The caller releases it.
    virtual HRESULT GetExtendedControl(IDispatch** extender) = 0;
    // Converts either way: flags choose the direction and whether a position or a size is meant,
    // so either pointer can be the input.
    virtual HRESULT TransformCoords(POINTL* himetric, POINTF* container, DWORD flags) = 0;
    virtual HRESULT TranslateAccelerator(MSG* message, DWORD modifiers) = 0;
    virtual HRESULT OnFocus(BOOL got_focus) = 0;
    virtual HRESULT ShowPropertyFrame() = 0;

protected:
    ~IOleControlSite() = default;
};

// The error object of the last failed call on this thread, as a caller that binds through a
// vtable reads it after a failing HRESULT (GetErrorInfo).
struct IErrorInfo : IUnknown {
    static constexpr IID iid = make_guid("1CF2B120-547D-101B-8E65-08002B2BA9FB");
    virtual HRESULT GetGUID(GUID* guid) = 0;
    virtual HRESULT GetSource(BSTR* source) = 0;
    virtual HRESULT GetDescription(BSTR* description) = 0;
    virtual HRESULT GetHelpFile(BSTR* help_file) = 0;
    virtual HRESULT GetHelpContext(DWORD* help_context) = 0;

protected:
    ~IErrorInfo() = default;
};

// The writing side of an error object: fill it in, query it for IErrorInfo, then hand that to
// SetErrorInfo for the thread.
struct ICreateErrorInfo : IUnknown {
    static constexpr IID iid = make_guid("22F03340-547D-101B-8E65-08002B2BA9FB");
    virtual HRESULT SetGUID(REFGUID guid) = 0;
    virtual HRESULT SetSource(LPOLESTR source) = 0;
    virtual HRESULT SetDescription(LPOLESTR description) = 0;
    virtual HRESULT SetHelpFile(LPOLESTR help_file) = 0;
    virtual HRESULT SetHelpContext(DWORD help_context) = 0;

protected:
    ~ICreateErrorInfo() = default;
};

// Answered by an object whose interface sets the error object when a call fails.
struct ISupportErrorInfo : IUnknown {
    // S_OK means that errors of the interface are described by the error object, and S_FALSE that
    // they are not. A caller asks first so as not to take a stale description for this failure.
    static constexpr IID iid = make_guid("DF0B3D60-548F-101B-8E65-08002B2BA9FB");
    virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

protected:
    ~ISupportErrorInfo() = default;
};

// Standard ambient property DISPIDs.
inline constexpr DISPID DISPID_AMBIENT_BACKCOLOR = -701;
// Ambient identifiers are fixed negative numbers, so a control can call Invoke on its site without
// first looking up a name.
inline constexpr DISPID DISPID_AMBIENT_DISPLAYNAME = -702;
inline constexpr DISPID DISPID_AMBIENT_FONT = -703;
inline constexpr DISPID DISPID_AMBIENT_FORECOLOR = -704;
inline constexpr DISPID DISPID_AMBIENT_LOCALEID = -705;
inline constexpr DISPID DISPID_AMBIENT_USERMODE = -709;

// Identifiers of standard objects and libraries.
inline constexpr IID IID_NULL{};
inline constexpr IID IID_IFontDisp = make_guid("BEF6E003-A874-101A-8BBA-00AA00300CAB");
inline constexpr GUID LIBID_stdole = make_guid("00020430-0000-0000-C000-000000000046");
inline constexpr GUID GUID_OLE_COLOR = make_guid("66504301-BE0F-101A-8BBB-00AA00300CAB");
// Classes of the stock pages that a control can list in ISpecifyPropertyPages::GetPages.
inline constexpr CLSID CLSID_StockFontPage = make_guid("7EBDAAE0-8120-11CF-899F-00AA00688B10");
inline constexpr CLSID CLSID_StockColorPage = make_guid("7EBDAAE1-8120-11CF-899F-00AA00688B10");
// Marshalers for calls between apartments or processes: this one serves IDispatch, and the next
// builds its proxies from an interface's type library.
inline constexpr CLSID CLSID_PSDispatch = make_guid("00020420-0000-0000-C000-000000000046");
inline constexpr CLSID CLSID_PSOAInterface = make_guid("00020424-0000-0000-C000-000000000046");

}  // namespace taviform::com
