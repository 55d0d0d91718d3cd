// The open message and input boxes (modal dialogs) and the open pop-up menu.
import { trapKeys } from './ask.js';
import { setCaption, captionText } from './caption.js';

// Draws the snapshot's boxes and menu; `answer(command)` sends the person's answer.
export class Overlays {
  constructor(screen, dialogHost, answer) {
    this.screen = screen;
    this.dialogHost = dialogHost;
    this.answer = answer;
    this.dialogSignature = '[]';
    this.menuSignature = 'null';
    this.menuElement = null;
    this.dialogElement = null;
  }

  render(snapshot, view) {
    const dialogs = JSON.stringify(snapshot.dialogs || []);
    if (dialogs !== this.dialogSignature) {
      this.dialogSignature = dialogs;
      this.drawDialog((snapshot.dialogs || []).at(-1) || null);
    }
    const menu = JSON.stringify(snapshot.menu ?? null);
    if (menu !== this.menuSignature) {
      this.menuSignature = menu;
      this.drawMenu(snapshot.menu ?? null, view);
    }
  }

  drawDialog(box) {
    if (this.dialogElement) {
      this.dialogElement.close();
      this.dialogElement.remove();
      this.dialogElement = null;
    }
    if (!box) return;
    const dialog = box.kind === 'InputBox' ? this.inputBox(box) : this.messageBox(box);
    // The box keeps the keyboard until it is answered: Tab goes round its own fields, Escape
    // answers it as Cancel (or as OK when it has only OK).
    dialog.addEventListener('keydown', (event) => trapKeys(event, dialog, () => dialog.dispatchEvent(new Event('cancel'))));
    this.dialogHost.append(dialog);
    this.dialogElement = dialog;
    dialog.showModal();
    (dialog.querySelector('input') || dialog.querySelector('button')).focus();
  }

  frame(box, role) {
    const dialog = document.createElement('dialog');
    dialog.className = 'tf-box';
    dialog.setAttribute('role', role);
    const title = document.createElement('h2');
    title.className = 'tf-box-title';
    title.id = 'tf-box-title';
    title.textContent = box.title;
    const text = document.createElement('p');
    text.className = 'tf-box-text';
    text.id = 'tf-box-text';
    text.textContent = box.text;
    dialog.setAttribute('aria-labelledby', title.id);
    dialog.setAttribute('aria-describedby', text.id);
    dialog.append(title, text);
    return dialog;
  }

  button(caption, onPress) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'tf-box-button';
    setCaption(button, caption);
    button.addEventListener('click', onPress);
    return button;
  }

  messageBox(box) {
    const dialog = this.frame(box, 'alertdialog');
    const row = document.createElement('div');
    row.className = 'tf-box-buttons';
    row.append(this.button('OK', () => this.answer({ cmd: 'answer' })));
    dialog.append(row);
    // Escape closes a box that has only OK the way OK does.
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      this.answer({ cmd: 'answer' });
    });
    return dialog;
  }

  inputBox(box) {
    const dialog = this.frame(box, 'dialog');
    const field = document.createElement('input');
    field.type = 'text';
    field.className = 'tf-box-input';
    field.value = box.answer;
    field.setAttribute('aria-labelledby', 'tf-box-text');
    const ok = () => this.answer({ cmd: 'answer', text: field.value });
    const cancel = () => this.answer({ cmd: 'answer', cancel: true });
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') ok();
    });
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      cancel();
    });
    const row = document.createElement('div');
    row.className = 'tf-box-buttons';
    row.append(this.button('OK', ok), this.button('Cancel', cancel));
    dialog.append(field, row);
    return dialog;
  }

  drawMenu(menu, view) {
    if (this.menuElement) this.menuElement.remove();
    this.menuElement = null;
    if (!menu) return;
    const element = document.createElement('div');
    element.className = 'tf-menu';
    element.setAttribute('role', 'menu');
    element.setAttribute('aria-label', menu.caption || menu.name);
    element.tabIndex = -1;
    element.style.left = `${view.x(menu.left)}px`;
    element.style.top = `${view.y(menu.top)}px`;
    for (const item of menu.items.filter((entry) => entry.visible)) element.append(this.menuItem(item, menu));
    element.addEventListener('keydown', (event) => this.menuKey(event, element));
    this.screen.append(element);
    this.menuElement = element;
    const first = element.querySelector('[role=menuitem]:not([aria-disabled=true])');
    (first || element).focus();
  }

  menuItem(item, menu) {
    const entry = document.createElement('div');
    if (item.separator) {
      entry.className = 'tf-menu-separator';
      entry.setAttribute('role', 'separator');
      return entry;
    }
    entry.className = 'tf-menu-item';
    entry.setAttribute('role', 'menuitem');
    entry.tabIndex = -1;
    entry.dataset.item = item.name;
    entry.setAttribute('aria-disabled', String(!item.enabled));
    entry.setAttribute('aria-label', captionText(item.caption));
    entry.classList.toggle('tf-menu-default', item.name === menu.default);
    if (item.checked) entry.setAttribute('aria-checked', 'true');
    setCaption(entry, item.caption);
    entry.addEventListener('click', () => {
      if (item.enabled) this.answer({ cmd: 'menu', item: item.name });
    });
    return entry;
  }

  // Up and Down move among the enabled items, Enter chooses, Escape closes the menu without a
  // choice; an access letter chooses its item.
  menuKey(event, element) {
    const items = [...element.querySelectorAll('[role=menuitem]:not([aria-disabled=true])')];
    const at = items.indexOf(document.activeElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      const step = event.key === 'ArrowDown' ? 1 : -1;
      items[(at + step + items.length) % items.length]?.focus();
    } else if (event.key === 'Enter' && at >= 0) {
      this.answer({ cmd: 'menu', item: items[at].dataset.item });
    } else if (event.key === 'Escape') {
      this.answer({ cmd: 'dismiss' });
    } else {
      const match = items.find((item) => item.querySelector('u')?.textContent.toLowerCase() === event.key.toLowerCase());
      if (!match) return;
      this.answer({ cmd: 'menu', item: match.dataset.item });
    }
    event.preventDefault();
    event.stopPropagation();
  }
}
