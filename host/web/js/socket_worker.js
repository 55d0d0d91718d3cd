// The page's socket, on a thread of its own. After a key the browser holds the page's tasks until
// its next frame, the socket's messages among them; this thread it does not hold, so here each
// message is taken as it comes and put in the shared ring, where the page's frame finds it and
// draws the key's answer in that frame. Each message is numbered; one the ring has no room for,
// or every one when there is no ring, goes to the page as a message of its own, and the page puts
// them back in order by their numbers.
import { AnswerRing } from './answer_ring.js';

let socket = null;

self.onmessage = ({ data }) => {
  if (socket) {
    socket.send(data);
    return;
  }
  const ring = data.shared ? new AnswerRing(data.shared) : null;
  let number = 0;
  socket = new WebSocket(data.url, data.protocols);
  socket.onopen = () => self.postMessage({ open: true });
  socket.onmessage = (event) => {
    number += 1;
    self.postMessage(ring?.put(number, event.data) ? { wake: number } : { number, text: event.data });
  };
  socket.onclose = () => self.postMessage({ closed: true });
};
