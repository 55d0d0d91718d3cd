// The designer's context menu: the design commands on the selection, by mouse or keyboard.

export class DesignMenu {
  // items: [{label, run(), enabled()}] or 'separator'; host: where the menu is placed.
  constructor(host, items) {
    this.host = host;
    this.items = items;
    this.element = null;
    this.returnFocus = null;
  }

  open(point) {
    this.close();
    this.returnFocus = document.activeElement;
    const menu = document.createElement('div');
    menu.className = 'tf-menu tf-design-menu';
    menu.setAttribute('role', 'menu');
    menu.setAttribute('aria-label', 'Design');
    menu.style.left = `${point.x}px`;
    menu.style.top = `${point.y}px`;
    for (const item of this.items) {
      if (item === 'separator') {
        const line = document.createElement('div');
        line.className = 'tf-menu-separator';
        line.setAttribute('role', 'separator');
        menu.append(line);
        continue;
      }
      const entry = document.createElement('div');
      entry.className = 'tf-menu-item';
      entry.setAttribute('role', 'menuitem');
      entry.tabIndex = -1;
      entry.textContent = item.label;
      const isEnabled = item.enabled ? item.enabled() : true;
      entry.setAttribute('aria-disabled', String(!isEnabled));
      if (item.keys) entry.setAttribute('aria-keyshortcuts', item.keys);
      entry.addEventListener('click', () => isEnabled && this.choose(item));
      menu.append(entry);
    }
    menu.addEventListener('keydown', (event) => this.key(event));
    menu.addEventListener('focusout', (event) => {
      if (!menu.contains(event.relatedTarget)) this.close();
    });
    this.host.append(menu);
    this.element = menu;
    (menu.querySelector('[role=menuitem]:not([aria-disabled=true])') || menu).focus();
  }

  choose(item) {
    this.close();
    item.run();
  }

  close() {
    if (!this.element) return;
    const menu = this.element;
    this.element = null;
    menu.remove();
    if (this.returnFocus?.isConnected) this.returnFocus.focus({ preventScroll: true });
  }

  key(event) {
    const entries = [...this.element.querySelectorAll('[role=menuitem]:not([aria-disabled=true])')];
    const at = entries.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      entries[(at + step + entries.length) % entries.length]?.focus();
    } else if (event.key === 'Enter' && at >= 0) {
      const item = this.items.filter((entry) => entry !== 'separator').find((entry) => entry.label === entries[at].textContent);
      this.choose(item);
    } else if (event.key === 'Escape' || event.key === 'Tab') {
      this.close();
    } else {
      return;
    }
    event.preventDefault();
    event.stopPropagation();
  }
}
