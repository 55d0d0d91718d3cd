/* The standard interfaces in slot order with their identifiers; included by automation_types.h.
 *
 * An interface's own slots are written once. In C its table also repeats the slots it inherits,
 * which the TAVIFORM_*_SLOTS lists give; in C++ those come from the base class. */
#ifndef TAVIFORM_AUTOMATION_INTERFACES_H
#define TAVIFORM_AUTOMATION_INTERFACES_H

#ifdef __cplusplus
#define TAVIFORM_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    static constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#else
#define TAVIFORM_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8) \
    static const GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}
#endif

#if defined(__cplusplus) && !defined(TAVIFORM_C_INTERFACES)
#define TAVIFORM_ROOT_INTERFACE(name) struct name
#define TAVIFORM_INTERFACE(name, base) struct name : public base
#define TAVIFORM_INHERITED(slots)
#define TAVIFORM_METHOD(type, name) virtual type name
#define TAVIFORM_THIS_
#define TAVIFORM_THIS
#define TAVIFORM_PURE = 0
/* Objects are released, never deleted through an interface pointer. */
#define TAVIFORM_END_INTERFACE(name) \
protected:                           \
    ~name() = default;               \
    }
#else
#define TAVIFORM_ROOT_INTERFACE(name)    \
    typedef struct name##Vtbl name##Vtbl; \
    struct name {                        \
        const name##Vtbl* lpVtbl;        \
    };                                   \
    struct name##Vtbl
#define TAVIFORM_INTERFACE(name, base) TAVIFORM_ROOT_INTERFACE(name)
#define TAVIFORM_INHERITED(slots) slots
#define TAVIFORM_METHOD(type, name) type (*name)
#define TAVIFORM_THIS_ TAVIFORM_SELF* This,
#define TAVIFORM_THIS TAVIFORM_SELF* This
#define TAVIFORM_PURE
#define TAVIFORM_END_INTERFACE(name) }
#endif

typedef struct IClassFactory IClassFactory;
typedef struct ITypeInfo ITypeInfo;
typedef struct ITypeLib ITypeLib;
typedef struct ITypeComp ITypeComp;
typedef struct IEnumConnections IEnumConnections;
typedef struct IEnumConnectionPoints IEnumConnectionPoints;
typedef struct IConnectionPointContainer IConnectionPointContainer;
typedef struct IConnectionPoint IConnectionPoint;
typedef struct ISpecifyPropertyPages ISpecifyPropertyPages;
typedef struct IPersist IPersist;
typedef struct IErrorLog IErrorLog;
typedef struct IPropertyBag IPropertyBag;
typedef struct IPersistPropertyBag IPersistPropertyBag;
typedef struct IPropertyPageSite IPropertyPageSite;
typedef struct IPropertyPage IPropertyPage;
typedef struct IPropertyNotifySink IPropertyNotifySink;
typedef struct IOleObject IOleObject;
typedef struct IOleClientSite IOleClientSite;
typedef struct IOleControl IOleControl;
typedef struct IOleControlSite IOleControlSite;
typedef struct IErrorInfo IErrorInfo;
typedef struct ICreateErrorInfo ICreateErrorInfo;
typedef struct ISupportErrorInfo ISupportErrorInfo;
/* Named in slots that this runtime never fills. */
typedef struct IOleContainer IOleContainer;
typedef struct IMoniker IMoniker;
typedef struct IDataObject IDataObject;
typedef struct IAdviseSink IAdviseSink;
typedef struct IEnumOLEVERB IEnumOLEVERB;
typedef struct IEnumSTATDATA IEnumSTATDATA;
typedef struct MSG MSG;
typedef struct LOGPALETTE LOGPALETTE;
/* The standard font object's dispatch interface, as type libraries name it. */
typedef IDispatch Font;

#define TAVIFORM_IUNKNOWN_SLOTS                                                                  \
    TAVIFORM_METHOD(HRESULT, QueryInterface)(TAVIFORM_THIS_ REFIID riid, void** object) TAVIFORM_PURE; \
    TAVIFORM_METHOD(ULONG, AddRef)(TAVIFORM_THIS) TAVIFORM_PURE;                                 \
    TAVIFORM_METHOD(ULONG, Release)(TAVIFORM_THIS) TAVIFORM_PURE;

#define TAVIFORM_IDISPATCH_SLOTS                                                                  \
    TAVIFORM_METHOD(HRESULT, GetTypeInfoCount)(TAVIFORM_THIS_ UINT* count) TAVIFORM_PURE;         \
    TAVIFORM_METHOD(HRESULT, GetTypeInfo)(TAVIFORM_THIS_ UINT index, LCID lcid, ITypeInfo** info) \
        TAVIFORM_PURE;                                                                            \
    TAVIFORM_METHOD(HRESULT, GetIDsOfNames)(TAVIFORM_THIS_ REFIID riid, LPOLESTR* names, UINT count, \
                                            LCID lcid, DISPID* ids) TAVIFORM_PURE;                \
    TAVIFORM_METHOD(HRESULT, Invoke)(TAVIFORM_THIS_ DISPID id, REFIID riid, LCID lcid, WORD flags, \
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,   \
                                     UINT* arg_error) TAVIFORM_PURE;

#define TAVIFORM_IPERSIST_SLOTS \
    TAVIFORM_METHOD(HRESULT, GetClassID)(TAVIFORM_THIS_ CLSID* clsid) TAVIFORM_PURE;

#define TAVIFORM_SELF IUnknown
TAVIFORM_ROOT_INTERFACE(IUnknown){
    TAVIFORM_IUNKNOWN_SLOTS
TAVIFORM_END_INTERFACE(IUnknown);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IClassFactory
TAVIFORM_INTERFACE(IClassFactory, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, CreateInstance)(TAVIFORM_THIS_ IUnknown* outer, REFIID riid, void** object) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, LockServer)(TAVIFORM_THIS_ BOOL lock) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IClassFactory);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IDispatch
TAVIFORM_INTERFACE(IDispatch, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_IDISPATCH_SLOTS
TAVIFORM_END_INTERFACE(IDispatch);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF ITypeInfo
TAVIFORM_INTERFACE(ITypeInfo, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, GetTypeAttr)(TAVIFORM_THIS_ TYPEATTR** attr) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetTypeComp)(TAVIFORM_THIS_ ITypeComp** comp) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetFuncDesc)(TAVIFORM_THIS_ UINT index, FUNCDESC** desc) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetVarDesc)(TAVIFORM_THIS_ UINT index, VARDESC** desc) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetNames)(TAVIFORM_THIS_ MEMBERID id, BSTR* names, UINT max_names, UINT* count) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetRefTypeOfImplType)(TAVIFORM_THIS_ UINT index, HREFTYPE* ref) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetImplTypeFlags)(TAVIFORM_THIS_ UINT index, INT* flags) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetIDsOfNames)(TAVIFORM_THIS_ LPOLESTR* names, UINT count, MEMBERID* ids) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Invoke)(TAVIFORM_THIS_ void* instance, MEMBERID id, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* arg_error) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetDocumentation)(TAVIFORM_THIS_ MEMBERID id, BSTR* name, BSTR* doc,
                                               DWORD* help_context, BSTR* help_file) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetDllEntry)(TAVIFORM_THIS_ MEMBERID id, INVOKEKIND kind, BSTR* dll, BSTR* name,
                                          WORD* ordinal) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetRefTypeInfo)(TAVIFORM_THIS_ HREFTYPE ref, ITypeInfo** info) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, AddressOfMember)(TAVIFORM_THIS_ MEMBERID id, INVOKEKIND kind, void** address) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, CreateInstance)(TAVIFORM_THIS_ IUnknown* outer, REFIID riid, void** object) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetMops)(TAVIFORM_THIS_ MEMBERID id, BSTR* mops) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetContainingTypeLib)(TAVIFORM_THIS_ ITypeLib** lib, UINT* index) TAVIFORM_PURE;
    TAVIFORM_METHOD(void, ReleaseTypeAttr)(TAVIFORM_THIS_ TYPEATTR* attr) TAVIFORM_PURE;
    TAVIFORM_METHOD(void, ReleaseFuncDesc)(TAVIFORM_THIS_ FUNCDESC* desc) TAVIFORM_PURE;
    TAVIFORM_METHOD(void, ReleaseVarDesc)(TAVIFORM_THIS_ VARDESC* desc) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(ITypeInfo);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF ITypeLib
TAVIFORM_INTERFACE(ITypeLib, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(UINT, GetTypeInfoCount)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetTypeInfo)(TAVIFORM_THIS_ UINT index, ITypeInfo** info) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetTypeInfoType)(TAVIFORM_THIS_ UINT index, TYPEKIND* kind) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetTypeInfoOfGuid)(TAVIFORM_THIS_ REFGUID guid, ITypeInfo** info) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetLibAttr)(TAVIFORM_THIS_ TLIBATTR** attr) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetTypeComp)(TAVIFORM_THIS_ ITypeComp** comp) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetDocumentation)(TAVIFORM_THIS_ INT index, BSTR* name, BSTR* doc,
                                               DWORD* help_context, BSTR* help_file) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, IsName)(TAVIFORM_THIS_ LPOLESTR name, ULONG hash, BOOL* found) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, FindName)(TAVIFORM_THIS_ LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids,
                                       USHORT* found) TAVIFORM_PURE;
    TAVIFORM_METHOD(void, ReleaseTLibAttr)(TAVIFORM_THIS_ TLIBATTR* attr) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(ITypeLib);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IEnumConnections
TAVIFORM_INTERFACE(IEnumConnections, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, Next)(TAVIFORM_THIS_ ULONG count, CONNECTDATA* items, ULONG* fetched) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Skip)(TAVIFORM_THIS_ ULONG count) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Reset)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Clone)(TAVIFORM_THIS_ IEnumConnections** copy) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IEnumConnections);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IEnumConnectionPoints
TAVIFORM_INTERFACE(IEnumConnectionPoints, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, Next)(TAVIFORM_THIS_ ULONG count, IConnectionPoint** items, ULONG* fetched) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Skip)(TAVIFORM_THIS_ ULONG count) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Reset)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Clone)(TAVIFORM_THIS_ IEnumConnectionPoints** copy) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IEnumConnectionPoints);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IConnectionPointContainer
TAVIFORM_INTERFACE(IConnectionPointContainer, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, EnumConnectionPoints)(TAVIFORM_THIS_ IEnumConnectionPoints** points) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, FindConnectionPoint)(TAVIFORM_THIS_ REFIID riid, IConnectionPoint** point) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IConnectionPointContainer);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IConnectionPoint
TAVIFORM_INTERFACE(IConnectionPoint, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, GetConnectionInterface)(TAVIFORM_THIS_ IID* interface_id) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetConnectionPointContainer)(TAVIFORM_THIS_ IConnectionPointContainer** container)
        TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Advise)(TAVIFORM_THIS_ IUnknown* sink, DWORD* cookie) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Unadvise)(TAVIFORM_THIS_ DWORD cookie) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, EnumConnections)(TAVIFORM_THIS_ IEnumConnections** connections) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IConnectionPoint);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF ISpecifyPropertyPages
TAVIFORM_INTERFACE(ISpecifyPropertyPages, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, GetPages)(TAVIFORM_THIS_ CAUUID* pages) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(ISpecifyPropertyPages);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPersist
TAVIFORM_INTERFACE(IPersist, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_IPERSIST_SLOTS
TAVIFORM_END_INTERFACE(IPersist);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IErrorLog
TAVIFORM_INTERFACE(IErrorLog, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, AddError)(TAVIFORM_THIS_ LPCOLESTR property, EXCEPINFO* error) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IErrorLog);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPropertyBag
TAVIFORM_INTERFACE(IPropertyBag, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, Read)(TAVIFORM_THIS_ LPCOLESTR name, VARIANT* value, IErrorLog* log) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Write)(TAVIFORM_THIS_ LPCOLESTR name, VARIANT* value) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IPropertyBag);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPersistPropertyBag
TAVIFORM_INTERFACE(IPersistPropertyBag, IPersist){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS TAVIFORM_IPERSIST_SLOTS)
    TAVIFORM_METHOD(HRESULT, InitNew)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Load)(TAVIFORM_THIS_ IPropertyBag* bag, IErrorLog* log) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Save)(TAVIFORM_THIS_ IPropertyBag* bag, BOOL clear_dirty, BOOL save_all) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IPersistPropertyBag);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPropertyPageSite
TAVIFORM_INTERFACE(IPropertyPageSite, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, OnStatusChange)(TAVIFORM_THIS_ DWORD flags) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetLocaleID)(TAVIFORM_THIS_ LCID* lcid) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetPageContainer)(TAVIFORM_THIS_ IUnknown** container) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, TranslateAccelerator)(TAVIFORM_THIS_ MSG* message) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IPropertyPageSite);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPropertyPage
TAVIFORM_INTERFACE(IPropertyPage, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, SetPageSite)(TAVIFORM_THIS_ IPropertyPageSite* site) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Activate)(TAVIFORM_THIS_ HWND parent, const RECT* rect, BOOL modal) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Deactivate)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetPageInfo)(TAVIFORM_THIS_ PROPPAGEINFO* info) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetObjects)(TAVIFORM_THIS_ ULONG count, IUnknown** objects) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Show)(TAVIFORM_THIS_ UINT command) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Move)(TAVIFORM_THIS_ const RECT* rect) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, IsPageDirty)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Apply)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Help)(TAVIFORM_THIS_ LPCOLESTR help_dir) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, TranslateAccelerator)(TAVIFORM_THIS_ MSG* message) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IPropertyPage);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IPropertyNotifySink
TAVIFORM_INTERFACE(IPropertyNotifySink, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, OnChanged)(TAVIFORM_THIS_ DISPID id) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, OnRequestEdit)(TAVIFORM_THIS_ DISPID id) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IPropertyNotifySink);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IOleObject
TAVIFORM_INTERFACE(IOleObject, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, SetClientSite)(TAVIFORM_THIS_ IOleClientSite* site) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetClientSite)(TAVIFORM_THIS_ IOleClientSite** site) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetHostNames)(TAVIFORM_THIS_ LPCOLESTR app, LPCOLESTR object) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Close)(TAVIFORM_THIS_ DWORD save_option) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetMoniker)(TAVIFORM_THIS_ DWORD which, IMoniker* moniker) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetMoniker)(TAVIFORM_THIS_ DWORD assign, DWORD which, IMoniker** moniker) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, InitFromData)(TAVIFORM_THIS_ IDataObject* data, BOOL creation, DWORD reserved)
        TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetClipboardData)(TAVIFORM_THIS_ DWORD reserved, IDataObject** data) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, DoVerb)(TAVIFORM_THIS_ LONG verb, MSG* message, IOleClientSite* site, LONG index,
                                     HWND parent, const RECT* rect) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, EnumVerbs)(TAVIFORM_THIS_ IEnumOLEVERB** verbs) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Update)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, IsUpToDate)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetUserClassID)(TAVIFORM_THIS_ CLSID* clsid) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetUserType)(TAVIFORM_THIS_ DWORD form, LPOLESTR* name) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetExtent)(TAVIFORM_THIS_ DWORD aspect, SIZE* size) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetExtent)(TAVIFORM_THIS_ DWORD aspect, SIZE* size) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Advise)(TAVIFORM_THIS_ IAdviseSink* sink, DWORD* connection) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, Unadvise)(TAVIFORM_THIS_ DWORD connection) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, EnumAdvise)(TAVIFORM_THIS_ IEnumSTATDATA** advise) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetMiscStatus)(TAVIFORM_THIS_ DWORD aspect, DWORD* status) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetColorScheme)(TAVIFORM_THIS_ LOGPALETTE* palette) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IOleObject);
#undef TAVIFORM_SELF

/* A site that also answers IDispatch gives the object its ambient properties. */
#define TAVIFORM_SELF IOleClientSite
TAVIFORM_INTERFACE(IOleClientSite, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, SaveObject)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetMoniker)(TAVIFORM_THIS_ DWORD assign, DWORD which, IMoniker** moniker) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetContainer)(TAVIFORM_THIS_ IOleContainer** container) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, ShowObject)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, OnShowWindow)(TAVIFORM_THIS_ BOOL show) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, RequestNewObjectLayout)(TAVIFORM_THIS) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IOleClientSite);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IOleControl
TAVIFORM_INTERFACE(IOleControl, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, GetControlInfo)(TAVIFORM_THIS_ CONTROLINFO* info) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, OnMnemonic)(TAVIFORM_THIS_ MSG* message) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, OnAmbientPropertyChange)(TAVIFORM_THIS_ DISPID id) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, FreezeEvents)(TAVIFORM_THIS_ BOOL freeze) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IOleControl);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF IOleControlSite
TAVIFORM_INTERFACE(IOleControlSite, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, OnControlInfoChanged)(TAVIFORM_THIS) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, LockInPlaceActive)(TAVIFORM_THIS_ BOOL lock) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetExtendedControl)(TAVIFORM_THIS_ IDispatch** extender) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, TransformCoords)(TAVIFORM_THIS_ POINTL* himetric, POINTF* container, DWORD flags)
        TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, TranslateAccelerator)(TAVIFORM_THIS_ MSG* message, DWORD modifiers) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, OnFocus)(TAVIFORM_THIS_ BOOL got_focus) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, ShowPropertyFrame)(TAVIFORM_THIS) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IOleControlSite);
#undef TAVIFORM_SELF

/* The error object of the last failed call on this thread (GetErrorInfo): a caller that binds
 * through a vtable reads the description of a failing HRESULT here. */
#define TAVIFORM_SELF IErrorInfo
TAVIFORM_INTERFACE(IErrorInfo, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, GetGUID)(TAVIFORM_THIS_ GUID* guid) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetSource)(TAVIFORM_THIS_ BSTR* source) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetDescription)(TAVIFORM_THIS_ BSTR* description) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetHelpFile)(TAVIFORM_THIS_ BSTR* help_file) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, GetHelpContext)(TAVIFORM_THIS_ DWORD* help_context) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(IErrorInfo);
#undef TAVIFORM_SELF

#define TAVIFORM_SELF ICreateErrorInfo
TAVIFORM_INTERFACE(ICreateErrorInfo, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, SetGUID)(TAVIFORM_THIS_ REFGUID guid) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetSource)(TAVIFORM_THIS_ LPOLESTR source) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetDescription)(TAVIFORM_THIS_ LPOLESTR description) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetHelpFile)(TAVIFORM_THIS_ LPOLESTR help_file) TAVIFORM_PURE;
    TAVIFORM_METHOD(HRESULT, SetHelpContext)(TAVIFORM_THIS_ DWORD help_context) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(ICreateErrorInfo);
#undef TAVIFORM_SELF

/* Answered by an object whose interface sets the error object when a call fails. */
#define TAVIFORM_SELF ISupportErrorInfo
TAVIFORM_INTERFACE(ISupportErrorInfo, IUnknown){
    TAVIFORM_INHERITED(TAVIFORM_IUNKNOWN_SLOTS)
    TAVIFORM_METHOD(HRESULT, InterfaceSupportsErrorInfo)(TAVIFORM_THIS_ REFIID riid) TAVIFORM_PURE;
TAVIFORM_END_INTERFACE(ISupportErrorInfo);
#undef TAVIFORM_SELF

TAVIFORM_GUID(GUID_NULL, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
TAVIFORM_GUID(IID_NULL, 0x00000000, 0x0000, 0x0000, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00);
TAVIFORM_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IDispatch, 0x00020400, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_ITypeInfo, 0x00020401, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_ITypeLib, 0x00020402, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IEnumConnections, 0xB196B287, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IEnumConnectionPoints, 0xB196B285, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IConnectionPointContainer, 0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D,
              0x07);
TAVIFORM_GUID(IID_IConnectionPoint, 0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_ISpecifyPropertyPages, 0xB196B28B, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IPersist, 0x0000010C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IErrorLog, 0x3127CA40, 0x446E, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
TAVIFORM_GUID(IID_IPropertyBag, 0x55272A00, 0x42CB, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
TAVIFORM_GUID(IID_IPersistPropertyBag, 0x37D84F60, 0x42CB, 0x11CE, 0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51);
TAVIFORM_GUID(IID_IPropertyPageSite, 0xB196B28C, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IPropertyPage, 0xB196B28D, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IPropertyNotifySink, 0x9BFBBC02, 0xEFF1, 0x101A, 0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IOleObject, 0x00000112, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IOleClientSite, 0x00000118, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
TAVIFORM_GUID(IID_IOleControl, 0xB196B288, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IOleControlSite, 0xB196B289, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
TAVIFORM_GUID(IID_IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xA9, 0xFB);
TAVIFORM_GUID(IID_ICreateErrorInfo, 0x22F03340, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xA9, 0xFB);
TAVIFORM_GUID(IID_ISupportErrorInfo, 0xDF0B3D60, 0x548F, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xA9, 0xFB);
TAVIFORM_GUID(IID_IFontDisp, 0xBEF6E003, 0xA874, 0x101A, 0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB);

#endif
